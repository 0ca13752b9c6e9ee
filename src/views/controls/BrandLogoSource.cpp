/*
 * Turns a logo's asset name into an address through the shared BrandLogoLoader, with an empty
 * address as the one sign that nothing loads.
 */
#include "views/controls/BrandLogoSource.h"

#include "providers/BrandLogoLoader.h"

#include <QUrl>

namespace BrandLogoSource {

QString url(const QString &assetName)
{
    BrandLogoLoader &loader = BrandLogoLoader::shared();
    if (assetName.isEmpty() || loader.image(assetName).isNull())
        return {};
    const QString path = loader.filePath(assetName);
    // A path in Qt's resources, such as ":/a.svg", becomes "qrc:/a.svg"; another becomes a file
    // URL.
    return path.startsWith(u':') ? QStringLiteral("qrc") + path : QUrl::fromLocalFile(path).toString();
}

bool ships(const QString &assetName)
{
    return !url(assetName).isEmpty();
}

} // namespace BrandLogoSource
