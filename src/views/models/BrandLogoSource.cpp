/*
 * Turns a brand into the address of its dark-scheme logo and keeps each answer, empty ones
 * included, for later calls.
 */
#include "views/models/BrandLogoSource.h"

#include "providers/BrandLogoLoader.h"

#include <QHash>

QString brandLogoSource(ProviderBrand brand)
{
    static QHash<int, QString> sources; // by brand
    if (const auto known = sources.constFind(int(brand)); known != sources.constEnd())
        return *known;
    QString source;
    if (const std::optional<QString> name = logoAssetName(brand, LogoColorScheme::dark)) {
        const QString path = BrandLogoLoader::shared().filePath(*name);
        // Only a Qt resource path counts: ":/x.svg" becomes "qrc:/x.svg".
        if (path.startsWith(u':'))
            source = QStringLiteral("qrc") + path;
    }
    sources.insert(int(brand), source);
    return source;
}
