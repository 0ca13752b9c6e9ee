#include "ThumbnailDecoding.h"

#include <QImageReader>

namespace ThumbnailDecoding {

namespace {
// The stored size scaled down to `box` (given upright), in the orientation it is stored in.
QSize scaledStoredSize(QSize stored, QSize box, Scaling scaling, bool storedSideways)
{
    if (box.isEmpty())
        return stored;
    if (storedSideways)
        box.transpose();
    const QSize scaled =
        stored.scaled(box, scaling == Scaling::Fit ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
    if (scaled.width() >= stored.width() || scaled.height() >= stored.height())
        return stored; // never scaled up
    return scaled.expandedTo(QSize(1, 1));
}
} // namespace

QImage decode(const QString &path, QSize box, Scaling scaling)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!stored.isValid())
        return {};
    const bool sideways = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize scaled = scaledStoredSize(stored, box, scaling, sideways);
    if (scaled != stored)
        reader.setScaledSize(scaled);
    return reader.read();
}

} // namespace ThumbnailDecoding
