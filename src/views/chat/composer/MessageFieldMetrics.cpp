#include "MessageFieldMetrics.h"

#include "app/AppFont.h"

#include <QStringView>
#include <QTextLayout>
#include <QTextOption>
#include <QtMath>

namespace {
// The height of one paragraph wrapped at `width` as the editor wraps it: at word boundaries, inside a
// word only when it is longer than a line; each line with the font's leading. Lines past `enough` are not
// laid out.
qreal paragraphHeight(const QString &paragraph, qreal width, const QFont &font, qreal enough)
{
    QTextLayout layout(paragraph.isEmpty() ? QStringLiteral(" ") : paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid() && height < enough; line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return height;
}
} // namespace

namespace MessageFieldMetrics {

qreal heightFor(const QString &text, qreal fieldWidth, const QFont &font)
{
    const qreal width = qMax<qreal>(fieldWidth - 12, 120);
    qreal height = 0;
    for (const QStringView paragraph : QStringView(text).split(QLatin1Char('\n'))) {
        height += paragraphHeight(paragraph.toString(), width, font, maximumHeight - height);
        if (height >= maximumHeight)
            break; // the field is as tall as it gets
    }
    return qBound(minimumHeight, qCeil(height) + 8.0, maximumHeight);
}

} // namespace MessageFieldMetrics

qreal MessageFieldMetricsForQml::heightFor(const QString &text, qreal fieldWidth, qreal fontSize) const
{
    return MessageFieldMetrics::heightFor(text, fieldWidth, AppFont::sansNSFont(fontSize, QFont::Normal));
}
