#include "views/controls/ShadowImageProvider.h"

#include "core/HexColor.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <vector>

namespace {

// The largest radii drawn; larger requests are clamped so an odd address cannot ask for a huge image.
constexpr int maxCornerRadius = 64;
constexpr int maxBlur = 96;

// One pass of a moving average of `width` samples over `count` values `stride` apart, in place.
void boxBlurLine(float *values, int count, int stride, int width, std::vector<float> &scratch)
{
    scratch.resize(count);
    for (int i = 0; i < count; ++i)
        scratch[i] = values[i * stride];
    const int before = width / 2;
    const int after = width - before - 1;
    float sum = 0;
    for (int i = -before; i <= after; ++i)
        sum += (i >= 0 && i < count) ? scratch[i] : 0;
    for (int i = 0; i < count; ++i) {
        values[i * stride] = sum / width;
        const int leaving = i - before;
        const int entering = i + after + 1;
        sum += (entering < count ? scratch[entering] : 0) - (leaving >= 0 ? scratch[leaving] : 0);
    }
}

// Three box passes each way come close to a Gaussian blur of standard deviation `sigma`.
void blur(std::vector<float> &alpha, int side, qreal sigma)
{
    const int width = std::max(1, int(std::lround(std::sqrt(4 * sigma * sigma + 1))));
    std::vector<float> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < side; ++y)
            boxBlurLine(alpha.data() + y * side, side, 1, width, scratch);
        for (int x = 0; x < side; ++x)
            boxBlurLine(alpha.data() + x, side, side, width, scratch);
    }
}

} // namespace

ShadowImageProvider::ShadowImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage ShadowImageProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    const int corner = std::clamp(id.section('/', 0, 0).toInt(), 0, maxCornerRadius);
    const int blurRadius = std::clamp(id.section('/', 1, 1).toInt(), 0, maxBlur);
    const QColor color = colorFromHex(id.section('/', 2, 2));
    const int margin = blurRadius;
    const int shape = 2 * (corner + margin) + 1;
    const int side = shape + 2 * margin;
    if (size)
        *size = QSize(side, side);

    // The shape's coverage, blurred, then painted in the colour.
    QImage mask(side, side, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(margin, margin, shape, shape), corner, corner);
        painter.fillPath(path, Qt::black);
    }
    std::vector<float> alpha(size_t(side) * side);
    for (int y = 0; y < side; ++y) {
        const uchar *line = mask.constScanLine(y);
        for (int x = 0; x < side; ++x)
            alpha[size_t(y) * side + x] = line[x] / 255.0f;
    }
    if (blurRadius > 0)
        blur(alpha, side, blurRadius / 2.0); // the blur radius spans two standard deviations

    // Drawn over its card, the shadow leaves the card's own shape clear: the shape moved back by the
    // shadow's offset.
    QImage caster(side, side, QImage::Format_Alpha8);
    caster.fill(0);
    if (id.count('/') >= 4) {
        const qreal dx = std::clamp(id.section('/', 3, 3).toDouble(), -qreal(margin), qreal(margin));
        const qreal dy = std::clamp(id.section('/', 4, 4).toDouble(), -qreal(margin), qreal(margin));
        QPainter painter(&caster);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(margin - dx, margin - dy, shape, shape), corner, corner);
        painter.fillPath(path, Qt::black);
    }

    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const uchar *covered = caster.constScanLine(y);
        for (int x = 0; x < side; ++x) {
            const qreal a = std::clamp<qreal>(alpha[size_t(y) * side + x], 0, 1) * color.alphaF()
                            * (1 - covered[x] / 255.0);
            line[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), qRound(a * 255)));
        }
    }
    return image;
}
