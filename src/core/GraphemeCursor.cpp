#include "core/GraphemeCursor.h"

#include <QTextBoundaryFinder>
#include <algorithm>

qsizetype GraphemeCursor::nextOutsideAscii(qsizetype at)
{
    if (at < m_windowStart || at >= m_windowEnd) {
        // Two ASCII units in a row (other than CR LF) always have a boundary between them, and nothing
        // before that boundary changes how the text after it groups: the window can end there.
        const char16_t *units = m_text.utf16();
        const qsizetype size = m_text.size();
        qsizetype end = at + 1;
        while (end < size
               && !(units[end] < 0x80 && units[end - 1] < 0x80 && !(units[end - 1] == u'\r' && units[end] == u'\n')))
            ++end;
        m_windowStart = at;
        m_windowEnd = end;
        m_windowBoundaries.clear();
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, m_text.mid(at, end - at).toString());
        for (qsizetype b = finder.toNextBoundary(); b > 0; b = finder.toNextBoundary())
            m_windowBoundaries.append(at + b);
    }
    const auto found = std::upper_bound(m_windowBoundaries.cbegin(), m_windowBoundaries.cend(), at);
    return found == m_windowBoundaries.cend() ? m_windowEnd : *found;
}
