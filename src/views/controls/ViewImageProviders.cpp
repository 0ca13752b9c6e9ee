#include "views/controls/ViewImageProviders.h"

#include "providers/BrandLogoLoader.h"
#include "views/chat/composer/AttachmentThumbnailProvider.h"
#include "views/controls/CornerCoverImageProvider.h"
#include "views/controls/LocalPictureProvider.h"
#include "views/controls/ShadowImageProvider.h"
#include "views/controls/SymbolIconProvider.h"

#include <QQmlEngine>

void addViewImageProviders(QQmlEngine &engine)
{
    // The engine takes ownership of the providers it is given, so each call makes new ones.
    engine.addImageProvider(QStringLiteral("symbols"), new SymbolIconProvider);
    // The same drawing as for symbols with another lookup. The loader is asked inside the lambda,
    // so a logo's path is looked up when it is requested and not at registration.
    engine.addImageProvider(QStringLiteral("servicelogos"), new SymbolIconProvider([](const QString &name) {
        return BrandLogoLoader::shared().filePath(name);
    }));
    engine.addImageProvider(QStringLiteral("shadow"), new ShadowImageProvider);
    engine.addImageProvider(QStringLiteral("cornercover"), new CornerCoverImageProvider);
    engine.addImageProvider(QStringLiteral("attachment"), new AttachmentThumbnailProvider);
    engine.addImageProvider(QStringLiteral("picture"), new LocalPictureProvider);
}
