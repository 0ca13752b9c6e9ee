#pragma once

#include <QList>
#include <QStringView>

// Steps through a text one user-perceived character (grapheme cluster) at a time, from character boundary
// to character boundary. Runs of ASCII are stepped without the Unicode machinery; any other stretch is
// segmented once, when first reached, so a walk over a whole text stays linear in its length.
class GraphemeCursor {
public:
    explicit GraphemeCursor(QStringView text)
        : m_text(text)
    {
    }

    // The end of the character that begins at `at`, which must be a character boundary before the end.
    qsizetype next(qsizetype at)
    {
        const char16_t *units = m_text.utf16();
        const qsizetype size = m_text.size();
        if (units[at] < 0x80) {
            if (at + 1 >= size)
                return size;
            if (units[at + 1] < 0x80)
                return units[at] == u'\r' && units[at + 1] == u'\n' ? at + 2 : at + 1;
        }
        return nextOutsideAscii(at);
    }

    // True when the character at `at` is exactly the one unit `c` (not `c` with marks joined to it).
    bool isUnit(qsizetype at, char16_t c)
    {
        return at < m_text.size() && m_text[at] == c && next(at) == at + 1;
    }

    // True when the characters from `at` on are those of `ascii`; `end` then receives where they end.
    bool matches(QStringView ascii, qsizetype at, qsizetype *end = nullptr)
    {
        for (const QChar c : ascii) {
            if (!isUnit(at, c.unicode()))
                return false;
            ++at;
        }
        if (end)
            *end = at;
        return true;
    }

    // The first code point of the character at `at`.
    char32_t codePointAt(qsizetype at) const
    {
        const char16_t c = m_text[at].unicode();
        if (QChar::isHighSurrogate(c) && at + 1 < m_text.size() && QChar::isLowSurrogate(m_text[at + 1].unicode()))
            return QChar::surrogateToUcs4(c, m_text[at + 1].unicode());
        return c;
    }

private:
    qsizetype nextOutsideAscii(qsizetype at);

    QStringView m_text;
    // A stretch of the text already segmented: [m_windowStart, m_windowEnd) and the boundaries inside it.
    qsizetype m_windowStart = 0;
    qsizetype m_windowEnd = 0;
    QList<qsizetype> m_windowBoundaries;
};
