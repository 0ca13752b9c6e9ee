/*
 * Measures the contrast between colours and searches for the nearest lightness that reaches a
 * wanted ratio. The entry points funnel into one search: readableOn() flattens the colour onto its
 * background and calls readableOnAll(), which wraps its fixed list as a function for
 * readableOnAllOf().
 */
#include "ReadableColor.h"

#include <algorithm>
#include <cmath>
#include <optional>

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
    // The 0.05 keeps the divisor above zero and sets the range: black on white is 1.05 / 0.05 =
    // 21.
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
    // Flattened first because the contrast is worked out from the red, green and blue channels
    // alone, ignoring opacity.
    return readableOnAll(composited(designed, background), {background}, minimumRatio);
}

QColor readableOnAll(const QColor &designed, const QList<QColor> &backgrounds, double minimumRatio)
{
    return readableOnAllOf(designed, [&](const QColor &) { return backgrounds; }, minimumRatio);
}

QColor readableOnAllOf(const QColor &designed, const std::function<QList<QColor>(const QColor &)> &backgroundsOf,
                       double minimumRatio)
{
    const auto weakest = [&](const QColor &colour) {
        // Starts at the highest possible ratio, so an empty list of backgrounds leaves the
        // designed colour as it is for a minimum up to 21.
        double ratio = 21;
        for (const QColor &background : backgroundsOf(colour))
            ratio = std::min(ratio, contrastRatio(colour, background));
        return ratio;
    };
    if (weakest(designed) >= minimumRatio)
        return designed;
    const QColor hsl = designed.toHsl();
    // From the designed lightness itself (the colour it names, rounded to whole steps, may reach it already)
    // outwards, lighter and darker alike: the first that reaches it is the least change.
    QColor best = designed;
    // From lightness 100, the tries are 100, then 101 and 99, then 102 and 98; 255 steps reach
    // both ends from any start.
    for (int change = 0; change <= 255; ++change) {
        std::optional<QColor> found;
        for (const int lightness : {hsl.lightness() + change, hsl.lightness() - change}) {
            if (lightness < 0 || lightness > 255)
                continue;
            // In whole 8-bit channels, as the views draw it.
            const QColor changed(QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness).rgb());
            // When both directions reach the ratio at the same distance, the one with more
            // contrast wins.
            if (weakest(changed) >= minimumRatio && (!found || weakest(changed) > weakest(*found)))
                found = changed;
            if (weakest(changed) > weakest(best))
                best = changed;
        }
        if (found)
            return *found;
    }
    // No lightness reached the ratio, so the most readable colour met on the way is returned.
    return best;
}

} // namespace ReadableColor
