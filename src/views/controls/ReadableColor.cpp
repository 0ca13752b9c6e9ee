#include "ReadableColor.h"

#include <algorithm>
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
    return readableOnAll(composited(designed, background), {background}, minimumRatio);
}

QColor readableOnAll(const QColor &designed, const QList<QColor> &backgrounds, double minimumRatio)
{
    const auto readable = [&](const QColor &colour) {
        return std::all_of(backgrounds.cbegin(), backgrounds.cend(), [&](const QColor &background) {
            return contrastRatio(colour, background) >= minimumRatio;
        });
    };
    if (backgrounds.isEmpty() || readable(designed))
        return designed;
    const QColor hsl = designed.toHsl();
    const int step = relativeLuminance(designed) < relativeLuminance(backgrounds.first()) ? -1 : 1;
    QColor changed = designed;
    // From the designed lightness itself: the colour it names, rounded to whole steps, may reach it already.
    for (int lightness = hsl.lightness(); lightness >= 0 && lightness <= 255; lightness += step) {
        changed = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness);
        if (readable(changed))
            break;
    }
    return changed;
}

} // namespace ReadableColor
