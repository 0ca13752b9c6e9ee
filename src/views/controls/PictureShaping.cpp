/*
 * Reads how a picture is to be cut from the front of an image id and applies that cut to the
 * decoded picture. The crop to the box's proportions comes before the rounding, so the corners
 * land on the part that stays visible.
 */
#include "PictureShaping.h"

#include <QPainter>
#include <QUrl>
#include <algorithm>

namespace PictureShaping {

Request parse(const QString &id)
{
    Request request;
    if (id.section(QLatin1Char('/'), 0, 0) == QLatin1String("fill"))
        request.scaling = ThumbnailDecoding::Scaling::Fill;
    // Text that is missing or no number reads as 0, which leaves the corners square.
    request.corner = std::clamp(id.section(QLatin1Char('/'), 1, 1).toDouble(), 0.0, 0.5);
    request.name = QUrl::fromPercentEncoding(id.section(QLatin1Char('/'), 2).toUtf8());
    return request;
}

namespace {
// The middle of `picture` in the proportions of `box`.
QImage croppedTo(const QImage &picture, QSize box)
{
    // A 200x100 picture for a 50x50 box keeps 100x100, taken from x = 50; a very thin box still
    // keeps one pixel.
    const QSize kept = box.scaled(picture.size(), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    if (kept == picture.size())
        return picture;
    return picture.copy(QRect(QPoint((picture.width() - kept.width()) / 2, (picture.height() - kept.height()) / 2), kept));
}
} // namespace

QImage shape(const QImage &decoded, QSize box, ThumbnailDecoding::Scaling scaling, qreal corner)
{
    if (decoded.isNull() || box.isEmpty())
        return decoded;
    const QImage picture = scaling == ThumbnailDecoding::Scaling::Fill ? croppedTo(decoded, box) : decoded;
    if (corner <= 0)
        return picture;
    // The box's width at the picture's scale: a fitted picture fills the box in one direction at least.
    const qreal boxWidth = std::max<qreal>(picture.width(), qreal(picture.height()) * box.width() / box.height());
    // A 50x100 picture fitted into a 100x100 box counts as 100 wide, so a corner of 0.1 gives
    // radius 10.
    const qreal radius = corner * boxWidth;
    QImage rounded(picture.size(), QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(picture));
    painter.drawRoundedRect(QRectF(rounded.rect()), radius, radius);
    return rounded;
}

} // namespace PictureShaping
