/*
 * Paints a square of the requested colour and then cuts a rounded square out of it, leaving colour
 * in the four corners alone.
 */
#include "views/controls/CornerCoverImageProvider.h"

#include "core/HexColor.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {
// The largest radius drawn; larger requests are clamped so an odd address cannot ask for a huge image.
constexpr int maxCornerRadius = 64;
} // namespace

CornerCoverImageProvider::CornerCoverImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage CornerCoverImageProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    // Text that is no number reads as 0, which gives a single pixel instead of a failure.
    const int corner = std::clamp(id.section('/', 0, 0).toInt(), 0, maxCornerRadius);
    const QColor color = colorFromHex(id.section('/', 1, 1));
    // A radius of 12 gives 25 pixels: 12, the stretchable middle one, and 12.
    const int side = 2 * corner + 1;
    if (size)
        *size = QSize(side, side);

    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // This mode erases by the brush's opacity, so black serves only as an opaque colour and the
    // smoothed edge is erased in part.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    QPainterPath inside;
    inside.addRoundedRect(QRectF(0, 0, side, side), corner, corner);
    painter.fillPath(inside, Qt::black);
    return image;
}
