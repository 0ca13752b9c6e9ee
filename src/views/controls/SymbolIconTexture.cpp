/*
 * Turns a symbol, colour and size into a texture factory, drawing on the first request and
 * answering later ones from a static hash.
 */
#include "views/controls/SymbolIconTexture.h"

#include "views/controls/SymbolIconProvider.h"

#include <QHash>
#include <QQuickTextureFactory>

QQuickTextureFactory *symbolIconTexture(const QString &symbol, const QColor &color, int side)
{
    // The key is the icon's address as an image (`symbol/colour`) with its size.
    const QString id = symbol + u'/' + color.name(color.alpha() < 255 ? QColor::HexArgb : QColor::HexRgb).mid(1);
    // "gear" in opaque red at 16 pixels gives `gear/ff0000@16`.
    const QString key = id + u'@' + QString::number(side);
    static QHash<QString, QQuickTextureFactory *> drawn;
    // A new key gets a null entry here, which the reference fills below.
    QQuickTextureFactory *&factory = drawn[key];
    if (!factory) {
        static SymbolIconProvider provider;
        factory = QQuickTextureFactory::textureFactoryForImage(provider.requestImage(id, nullptr, QSize(side, side)));
    }
    return factory;
}
