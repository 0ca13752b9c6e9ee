#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Pictures decoded at the size they are shown, upright as their EXIF orientation says.
namespace ThumbnailDecoding {

enum class Scaling {
    Fit,  // the whole picture inside the box
    Fill, // the box covered, the overflow left for the view to cut
};

// The picture in the file, scaled down (never up) to `box` in pixels; the whole picture when the
// box is empty. A null image when the file is missing or not a picture.
QImage decode(const QString &path, QSize box, Scaling scaling);

} // namespace ThumbnailDecoding
