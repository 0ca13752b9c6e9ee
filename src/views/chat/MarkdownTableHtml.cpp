#include "views/chat/MarkdownTableHtml.h"

namespace MarkdownTableHtml {

namespace {

QString alignment(const QList<MarkdownTableAlignment> &alignments, qsizetype column)
{
    switch (column < alignments.size() ? alignments.at(column) : MarkdownTableAlignment::Leading) {
    case MarkdownTableAlignment::Center: return QStringLiteral("center");
    case MarkdownTableAlignment::Trailing: return QStringLiteral("right");
    case MarkdownTableAlignment::Leading: break;
    }
    return QStringLiteral("left");
}

} // namespace

QString build(const MarkdownLine &table, const Style &style, const std::function<QString(const QString &)> &inlineHtml)
{
    const qsizetype columns = table.headers.size();
    // `divider`: the colour of the line under the row, or none.
    const auto row = [&](const QStringList &cells, bool header, const QColor &divider) {
        const QString border = divider.isValid()
            ? QStringLiteral("border-bottom:1px solid %1;").arg(divider.name(QColor::HexArgb))
            : QString();
        QString html = QStringLiteral("<tr>");
        for (qsizetype c = 0; c < columns; ++c) {
            QString text = inlineHtml(c < cells.size() ? cells.at(c) : QString());
            if (header)
                text = QStringLiteral("<span style=\"font-weight:600; color:%1\">%2</span>")
                           .arg(style.headerText.name(QColor::HexArgb), text);
            html += QStringLiteral("<td align=\"%1\" style=\"padding-left:12px; padding-right:12px; padding-top:8px; "
                                   "padding-bottom:8px; %2\">%3</td>")
                        .arg(alignment(table.alignments, c), border, text);
        }
        return html + QStringLiteral("</tr>");
    };

    QString html = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" style=\"border-collapse:collapse\">");
    html += row(table.headers, true, style.strongDivider);
    for (qsizetype r = 0; r < table.rows.size(); ++r)
        html += row(table.rows.at(r), false, r + 1 < table.rows.size() ? style.divider : QColor());
    return html + QStringLiteral("</table>");
}

} // namespace MarkdownTableHtml
