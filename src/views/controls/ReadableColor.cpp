#include "ReadableColor.h"

#include <cmath>

namespace {
double linearChannel(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor &colour)
{
    return 0.2126 * linearChannel(colour.redF()) + 0.7152 * linearChannel(colour.greenF())
           + 0.0722 * linearChannel(colour.blueF());
}
} // namespace

namespace ReadableColor {

double contrastRatio(const QColor &first, const QColor &second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor composited(const QColor &over, const QColor &under)
{
    const double alpha = over.alphaF();
    const auto mix = [alpha](double top, double bottom) { return top * alpha + bottom * (1 - alpha); };
    return QColor::fromRgbF(mix(over.redF(), under.redF()), mix(over.greenF(), under.greenF()),
                            mix(over.blueF(), under.blueF()));
}

QColor readableOn(const QColor &designed, const QColor &background, double minimumRatio)
{
    const QColor shown = composited(designed, background);
    if (contrastRatio(shown, background) >= minimumRatio)
        return shown;
    const QColor hsl = shown.toHsl();
    const int step = relativeLuminance(shown) < relativeLuminance(background) ? -1 : 1;
    QColor changed = shown;
    for (int lightness = hsl.lightness() + step; lightness >= 0 && lightness <= 255; lightness += step) {
        changed = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness);
        if (contrastRatio(changed, background) >= minimumRatio)
            break;
    }
    return changed;
}

} // namespace ReadableColor
