#pragma once

#include "ThumbnailDecoding.h"

#include <QImage>
#include <QSize>
#include <QString>

// How a picture is cut for the view that shows it. Picture providers read the cut from the front of their
// image id, `<fit|fill>/<corner>/<name>`: scaled to fit the box the view asks for or to cover it, and
// corners rounded with a radius of `corner` times the box's width (a fraction, so it holds at any pixel
// density; 0.5 of a square box is a circle). The name is percent-encoded.
namespace PictureShaping {

struct Request {
    ThumbnailDecoding::Scaling scaling = ThumbnailDecoding::Scaling::Fit;
    qreal corner = 0;
    QString name;
};

Request parse(const QString &id);

// `decoded` (scaled to `box` as `scaling` says) cut to the box's proportions when it covers the box, and
// its corners rounded, transparent outside them.
QImage shape(const QImage &decoded, QSize box, ThumbnailDecoding::Scaling scaling, qreal corner);

} // namespace PictureShaping
