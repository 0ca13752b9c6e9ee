#pragma once

#include <QColor>
#include <QList>

#include <functional>

// How well text or a control's edge stands out from what lies behind it, and the least change of a colour
// that makes it stand out enough.
namespace ReadableColor {

// The contrast ratio of two opaque colours, from 1 (the same) to 21 (black on white).
double contrastRatio(const QColor &first, const QColor &second);

// `over`, with its own opacity, laid on the opaque `under`: the opaque colour the eye sees.
QColor composited(const QColor &over, const QColor &under);

// `designed` as it shows on `background`, made lighter or darker (whichever raises the contrast) by the
// least amount that reaches `minimumRatio`, its hue and saturation kept; `designed` as it shows when it
// already reaches it.
QColor readableOn(const QColor &designed, const QColor &background, double minimumRatio);

// The same for text drawn on each of `backgrounds`: the least change, lighter or darker, that reaches
// `minimumRatio` on every one of them (the most readable it can be when none does).
QColor readableOnAll(const QColor &designed, const QList<QColor> &backgrounds, double minimumRatio);

// The same where what lies behind the text follows the text's own colour (a capsule filled with it):
// `backgroundsOf` gives the backgrounds for a colour the text may take.
QColor readableOnAllOf(const QColor &designed, const std::function<QList<QColor>(const QColor &)> &backgroundsOf,
                       double minimumRatio);

} // namespace ReadableColor
