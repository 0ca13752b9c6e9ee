/*
 * Writes a table as one HTML string, row by row through one lambda, with the header count deciding
 * how many cells each row gets.
 */
#include "views/chat/MarkdownTableHtml.h"

namespace MarkdownTableHtml {

namespace {

QString alignment(const QList<MarkdownTableAlignment> &alignments, qsizetype column)
{
    // The bounds test comes first, so a column with no alignment given falls to the left instead
    // of reading past the list.
    switch (column < alignments.size() ? alignments.at(column) : MarkdownTableAlignment::Leading) {
    case MarkdownTableAlignment::Center: return QStringLiteral("center");
    case MarkdownTableAlignment::Trailing: return QStringLiteral("right");
    case MarkdownTableAlignment::Leading: break;
    }
    return QStringLiteral("left");
}

} // namespace

QString build(const MarkdownLine &table, const QColor &headerText,
              const std::function<QString(const QString &)> &inlineHtml)
{
    const qsizetype columns = table.headers.size();
    const auto row = [&](const QStringList &cells, bool header) {
        QString html = QStringLiteral("<tr>");
        for (qsizetype c = 0; c < columns; ++c) {
            QString text = inlineHtml(c < cells.size() ? cells.at(c) : QString());
            if (header)
                text = QStringLiteral("<span style=\"font-weight:600; color:%1\">%2</span>")
                           .arg(headerText.name(QColor::HexArgb), text);
            // Both arguments go in at once, so a "%1" inside a cell's text is left as it is. The
            // dividers read the first cell's padding for the whole table, so header and body cells
            // have to share these values.
            html += QStringLiteral("<td align=\"%1\" style=\"padding-left:12px; padding-right:12px; padding-top:8px; "
                                   "padding-bottom:8px\">%2</td>")
                        .arg(alignment(table.alignments, c), text);
        }
        return html + QStringLiteral("</tr>");
    };

    QString html = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" style=\"border-collapse:collapse\">");
    html += row(table.headers, true);
    for (const QStringList &cells : table.rows)
        html += row(cells, false);
    return html + QStringLiteral("</table>");
}

} // namespace MarkdownTableHtml
