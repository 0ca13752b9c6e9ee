#include "views/chat/reply/FileCardSubtitle.h"

#include "agent/WorkspaceFile.h"

namespace FileCardSubtitle {

int lineCount(const QString &code)
{
    QStringView lines(code);
    if (lines.endsWith(u'\n'))
        lines.chop(1);
    return WorkspaceFile::lineCount(lines);
}

QString text(const QString &code, bool isStreaming)
{
    const int count = lineCount(code);
    const QString counted = QString::number(count) + (count == 1 ? QStringLiteral(" line") : QStringLiteral(" lines"));
    return isStreaming ? QStringLiteral("Writing… ") + counted : counted + QStringLiteral(" · Open in workspace");
}

} // namespace FileCardSubtitle
