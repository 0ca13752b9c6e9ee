#include "providers/StreamLineReader.h"

#include <algorithm>

QStringList StreamLineReader::feed(const QByteArray &piece)
{
    QStringList lines;
    if (m_lineTooLong)
        return lines;
    const char *cursor = piece.constData();
    const char *const end = cursor + piece.size();

    // The LF of a CR LF pair whose CR ended the previous piece.
    if (m_lastPieceEndedInCR && cursor != end && *cursor == '\n')
        ++cursor;
    m_lastPieceEndedInCR = false;

    while (cursor != end) {
        const char *lineEnd = std::find_if(cursor, end, [](char c) { return c == '\n' || c == '\r'; });
        if (m_unfinished.size() + (lineEnd - cursor) > maxLineBytes) {
            m_lineTooLong = true;
            m_unfinished.clear();
            break;
        }
        if (lineEnd == end) {
            m_unfinished.append(cursor, end - cursor);
            break;
        }
        if (m_unfinished.isEmpty()) {
            lines << QString::fromUtf8(cursor, lineEnd - cursor);
        } else {
            m_unfinished.append(cursor, lineEnd - cursor);
            lines << QString::fromUtf8(m_unfinished);
            m_unfinished.clear();
        }
        cursor = lineEnd + 1;
        if (*lineEnd == '\r') {
            if (cursor == end)
                m_lastPieceEndedInCR = true;
            else if (*cursor == '\n')
                ++cursor;
        }
    }
    return lines;
}

std::optional<QString> StreamLineReader::finish()
{
    m_lastPieceEndedInCR = false;
    if (m_unfinished.isEmpty())
        return std::nullopt;
    const QString last = QString::fromUtf8(m_unfinished);
    m_unfinished.clear();
    return last;
}
