#include "LowerCaseFinder.h"

#include <QChar>
#include <QMultiHash>
#include <array>
#include <utility>

namespace {

// One character of a text as lower case holds it: one or two UTF-16 units.
struct LowerUnits {
    std::array<char16_t, 2> units{};
    int count = 0;

    bool holds(char16_t unit) const { return units[0] == unit || (count == 2 && units[1] == unit); }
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

// For each unit, the characters of the Basic Multilingual Plane that lower case changes into one holding it.
const QMultiHash<char16_t, char16_t> &changedInto()
{
    static const QMultiHash<char16_t, char16_t> into = [] {
        QMultiHash<char16_t, char16_t> hash;
        for (char32_t character = 0; character <= 0xFFFF; ++character) {
            const LowerUnits lower = lowerUnits(character);
            for (int unit = 0; unit < lower.count; ++unit) {
                if (lower.units[unit] != character)
                    hash.insert(lower.units[unit], char16_t(character));
            }
        }
        return hash;
    }();
    return into;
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
    if (m_query.isEmpty() || m_query.at(0).isSurrogate())
        return;
    // Characters outside the Basic Multilingual Plane lower-case to such characters: they never hold a unit
    // that is not half a pair.
    const char16_t first = m_query.at(0).unicode();
    if (lowerUnits(first).holds(first))
        m_starts.append(first);
    const QMultiHash<char16_t, char16_t> &into = changedInto();
    for (auto it = into.constFind(first); it != into.cend() && it.key() == first; ++it)
        m_starts.append(it.value());
}

bool LowerCaseFinder::isIn(QStringView text) const
{
    if (m_query.isEmpty())
        return true;
    if (m_starts.isEmpty())
        return isInReadingEveryCharacter(text);
    // Where each start is next found; -1 once it is not found any more.
    QVarLengthArray<qsizetype, 4> next;
    for (const char16_t start : m_starts)
        next.append(text.indexOf(QChar(start)));
    const char16_t first = m_query.at(0).unicode();
    for (;;) {
        qsizetype nearest = -1;
        for (qsizetype i = 0; i < next.size(); ++i) {
            if (next[i] >= 0 && (nearest < 0 || next[i] < next[nearest]))
                nearest = i;
        }
        if (nearest < 0)
            return false;
        const qsizetype position = next[nearest];
        const LowerUnits lower = lowerUnits(text.at(position).unicode());
        for (int unit = 0; unit < lower.count; ++unit) {
            if (lower.units[unit] == first && matchesAt(text, position, unit))
                return true;
        }
        next[nearest] = text.indexOf(QChar(m_starts[nearest]), position + 1);
    }
}

bool LowerCaseFinder::isInReadingEveryCharacter(QStringView text) const
{
    const char16_t first = m_query.at(0).unicode();
    for (qsizetype position = 0; position < text.size();) {
        const Read read = readAt(text, position);
        const LowerUnits lower = lowerUnits(read.character);
        for (int unit = 0; unit < lower.count; ++unit) {
            if (lower.units[unit] == first && matchesAt(text, position, unit))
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
