/*
 * Finds line ends in the current piece and hands each line out as a view, copying only a line that
 * spans pieces. The start of such a line waits in m_unfinished until a later piece ends it or
 * finish() returns it. Each fed piece must be read until nextLine() gives nothing before the next
 * feed().
 */
#include "providers/StreamLineReader.h"

#include <cstring>
#include <utility>

namespace {

// The first CR or LF in [from, end), or `end`. Lines rarely hold a CR, so both searches run at memchr's
// speed.
const char *lineEndIn(const char *from, const char *end)
{
    const auto *lf = static_cast<const char *>(std::memchr(from, '\n', size_t(end - from)));
    const char *searchEnd = lf ? lf : end;
    // The search for CR stops at the LF found, since a CR after it belongs to a later line.
    const auto *cr = static_cast<const char *>(std::memchr(from, '\r', size_t(searchEnd - from)));
    return cr ? cr : searchEnd;
}

} // namespace

void StreamLineReader::feed(QByteArray piece)
{
    Q_ASSERT(m_read == m_piece.size());
    m_piece = std::move(piece);
    m_read = 0;
}

std::optional<QByteArrayView> StreamLineReader::nextLine()
{
    if (std::exchange(m_unfinishedHandedOut, false))
        m_unfinished.clear();
    if (m_lineTooLong)
        return std::nullopt;
    const char *const begin = m_piece.constData();
    const char *const end = begin + m_piece.size();
    const char *cursor = begin + m_read;
    // With "a\r" and then "\nb\n", the LF is skipped here, so no empty line appears between "a"
    // and "b". An empty piece leaves the flag set for the next one.
    if (m_skipLeadingLF && cursor != end) {
        m_skipLeadingLF = false;
        if (*cursor == '\n')
            ++cursor;
    }
    if (cursor == end) {
        m_read = m_piece.size();
        return std::nullopt;
    }

    const char *const lineEnd = lineEndIn(cursor, end);
    if (m_unfinished.size() + (lineEnd - cursor) > maxLineBytes) {
        m_lineTooLong = true;
        m_unfinished.clear();
        m_piece.clear();
        m_read = 0;
        return std::nullopt;
    }
    if (lineEnd == end) {
        m_unfinished.append(cursor, end - cursor);
        m_read = m_piece.size();
        return std::nullopt;
    }

    const char *next = lineEnd + 1;
    if (*lineEnd == '\r') {
        if (next == end)
            m_skipLeadingLF = true;
        else if (*next == '\n')
            ++next;
    }
    m_read = next - begin;
    // An unfinished start holds at least one byte, so empty means that the whole line lies in this
    // piece.
    if (m_unfinished.isEmpty())
        return QByteArrayView(cursor, lineEnd - cursor);
    m_unfinished.append(cursor, lineEnd - cursor);
    // The buffer is cleared only by the next call, because the returned view points into it.
    m_unfinishedHandedOut = true;
    return QByteArrayView(m_unfinished);
}

std::optional<QByteArray> StreamLineReader::finish()
{
    if (std::exchange(m_unfinishedHandedOut, false))
        m_unfinished.clear();
    m_skipLeadingLF = false;
    if (m_unfinished.isEmpty())
        return std::nullopt;
    return std::exchange(m_unfinished, QByteArray());
}
