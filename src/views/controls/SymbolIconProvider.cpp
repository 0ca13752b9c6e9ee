/*
 * Draws a named SVG icon in the colour and size a request asks for. The id gives symbol and
 * colour, the lookup passed at construction turns the symbol into a file path, and the file's text
 * is recoloured before it is rendered.
 */
#include "views/controls/SymbolIconProvider.h"

#include "core/HexColor.h"
#include "app/SymbolIcons.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace {
constexpr int defaultSide = 24;
}

SymbolIconProvider::SymbolIconProvider() : SymbolIconProvider(&SymbolIcons::resourcePath) {}

SymbolIconProvider::SymbolIconProvider(PathLookup pathOf)
    : QQuickImageProvider(QQuickImageProvider::Image), m_pathOf(std::move(pathOf))
{
}

QImage SymbolIconProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QString symbol = id.section('/', 0, 0);
    const QColor color = colorFromHex(id.section('/', 1, 1));
    // Width and height fall back separately: a request for 48x0 gives 48x24.
    const QSize side(requestedSize.width() > 0 ? requestedSize.width() : defaultSide,
                     requestedSize.height() > 0 ? requestedSize.height() : defaultSide);
    if (size)
        *size = side;

    QImage image(side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QString path = m_pathOf(symbol);
    QFile file(path);
    // An unknown symbol or unreadable file yields a transparent image of the full size, not a null
    // one that would count as a failed load.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return image;

    // The icons draw in "currentColor"; give it the opaque colour and apply the opacity while painting.
    QByteArray svg = file.readAll();
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    QPainter painter(&image);
    painter.setOpacity(color.alphaF());
    renderer.render(&painter);
    return image;
}
