#pragma once

#include <QString>

// The address QML loads a shipped logo image from, so views draw it sharply at their own size.
namespace BrandLogoSource {

// Empty when no image of that name loads.
QString url(const QString &assetName);

// Whether an image of that name ships and loads.
bool ships(const QString &assetName);

} // namespace BrandLogoSource
