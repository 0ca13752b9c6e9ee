/*
 * Builds the subtitle from a line count and the streaming state, with the singular for exactly one
 * line.
 */
#include "views/chat/reply/FileCardSubtitle.h"

#include "agent/WorkspaceFile.h"

namespace FileCardSubtitle {

int lineCount(QStringView code)
{
    // At most one line feed goes: "a\nb\n" is counted as "a\nb", while "a\n\n" is still counted as
    // "a\n".
    if (code.endsWith(u'\n'))
        code.chop(1);
    return WorkspaceFile::lineCount(code);
}

QString text(QStringView code, bool isStreaming)
{
    const int count = lineCount(code);
    const QString counted = QString::number(count) + (count == 1 ? QStringLiteral(" line") : QStringLiteral(" lines"));
    return isStreaming ? QStringLiteral("Writing… ") + counted : counted + QStringLiteral(" · Open in workspace");
}

} // namespace FileCardSubtitle
