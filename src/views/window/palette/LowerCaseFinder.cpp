#include "LowerCaseFinder.h"

#include <QChar>

namespace {

// One character of a text as lower case holds it: one or two UTF-16 units.
struct LowerUnits {
    std::array<char16_t, 2> units{};
    int count = 0;
};

LowerUnits lowerUnits(char32_t character)
{
    if (character < 0x80)
        return {{char16_t(character >= 'A' && character <= 'Z' ? character + ('a' - 'A') : character)}, 1};
    // The one character whose lower case is two: İ is i with a dot above.
    if (character == 0x130)
        return {{u'i', char16_t(0x307)}, 2};
    const char32_t lower = QChar::toLower(character);
    if (QChar::requiresSurrogates(lower))
        return {{QChar::highSurrogate(lower), QChar::lowSurrogate(lower)}, 2};
    return {{char16_t(lower)}, 1};
}

// The character at `position` and how many units it takes; a lone surrogate is a character of its own, which
// lower case leaves as it is.
struct Read {
    char32_t character;
    qsizetype length;
};

Read readAt(QStringView text, qsizetype position)
{
    const char16_t unit = text.at(position).unicode();
    if (QChar::isHighSurrogate(unit) && position + 1 < text.size() && text.at(position + 1).isLowSurrogate())
        return {QChar::surrogateToUcs4(unit, text.at(position + 1).unicode()), 2};
    return {unit, 1};
}

} // namespace

LowerCaseFinder::LowerCaseFinder(QString lowerQuery)
    : m_query(std::move(lowerQuery))
{
    for (char16_t ascii = 0; ascii < 128; ++ascii)
        m_asciiPassedOver[ascii] = m_query.isEmpty() || lowerUnits(ascii).units[0] != m_query.at(0).unicode();
}

bool LowerCaseFinder::isIn(QStringView text) const
{
    if (m_query.isEmpty())
        return true;
    const char16_t first = m_query.at(0).unicode();
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    qsizetype position = 0;
    while (position < size) {
        // ASCII that cannot begin a match is most of most texts: passed over without reading characters.
        while (units[position] < 0x80 && m_asciiPassedOver[units[position]]) {
            if (++position == size)
                return false;
        }
        const Read read = readAt(text, position);
        const LowerUnits lower = lowerUnits(read.character);
        for (int i = 0; i < lower.count; ++i) {
            if (lower.units[i] == first && matchesAt(text, position, i))
                return true;
        }
        position += read.length;
    }
    return false;
}

// Whether the lower case of `text` from the `unit`th unit of the character at `position` on starts with
// the query.
bool LowerCaseFinder::matchesAt(QStringView text, qsizetype position, int unit) const
{
    qsizetype matched = 0;
    while (matched < m_query.size()) {
        if (position >= text.size())
            return false;
        const Read read = readAt(text, position);
        const LowerUnits lower = lowerUnits(read.character);
        for (; unit < lower.count && matched < m_query.size(); ++unit, ++matched) {
            if (lower.units[unit] != m_query.at(matched).unicode())
                return false;
        }
        position += read.length;
        unit = 0;
    }
    return true;
}
