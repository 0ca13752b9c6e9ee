#pragma once

#include <QString>

// The maker's own addresses and line, as the General and Privacy pages show them.
namespace MakerDetails {

inline const QString website = QStringLiteral("https://ovri.app");
inline const QString websiteHost = QStringLiteral("ovri.app");
inline const QString tagline = QStringLiteral("Every model you use, in one private desktop chat.");
inline const QString supportEmail = QStringLiteral("support@ovri.app");

} // namespace MakerDetails
