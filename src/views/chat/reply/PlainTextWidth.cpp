/*
 * Lays the text out with wrapping off and keeps the largest natural width among its lines.
 */
#include "views/chat/reply/PlainTextWidth.h"

#include <QTextLayout>
#include <algorithm>
#include <limits>

qreal PlainTextWidth::of(const QString &text, const QFont &font)
{
    QString lines = text;
    // QTextLayout takes its text as a single paragraph and breaks it at line separators, so
    // without this exchange the lines would not be measured one by one.
    lines.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(lines, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal widest = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::numeric_limits<float>::max()); // as wide as it takes
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return widest;
}
