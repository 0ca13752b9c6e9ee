/*
 * Reads a results message line by line, with no state kept between calls. The opening words decide
 * whether it is a preview-errors text, and that choice sets the title, the icon and the way lines
 * are picked.
 */
#include "views/chat/reply/ToolResultsSummary.h"

namespace ToolResultsSummary {

namespace {

constexpr qsizetype previewErrorLimit = 3;

bool statesOutcome(QStringView line)
{
    return line.startsWith(u"exit code:") || line.startsWith(u"OK") || line.startsWith(u"ERROR");
}

} // namespace

bool isPreviewErrors(const QString &content)
{
    return content.startsWith(u"[Preview runtime errors");
}

QString title(const QString &content)
{
    return isPreviewErrors(content) ? QStringLiteral("Preview errors") : QStringLiteral("Tool results");
}

QString icon(const QString &content)
{
    return isPreviewErrors(content) ? QStringLiteral("exclamationmark.triangle") : QStringLiteral("terminal");
}

QStringList summaryItems(const QString &content)
{
    const QList<QStringView> lines = QStringView(content).split(u'\n');
    QStringList items;
    if (isPreviewErrors(content)) {
        for (qsizetype i = 1; i < lines.size() && items.size() < previewErrorLimit; ++i)
            items << lines.at(i).toString();
        return items;
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).startsWith(u"### "))
            continue;
        QString item = lines.at(i).sliced(4).toString();
        // "### ls" followed by "exit code: 0" gives "ls  ·  exit code: 0"; any other next line is
        // left out.
        if (i + 1 < lines.size() && statesOutcome(lines.at(i + 1))) {
            item += QStringLiteral("  ·  ");
            item += lines.at(i + 1);
        }
        items << item;
    }
    if (items.isEmpty())
        items << QStringLiteral("results");
    return items;
}

} // namespace ToolResultsSummary
