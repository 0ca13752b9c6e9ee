#include "LowerCaseFinder.h"

#include <QChar>
#include <QMultiHash>
#include <array>
#include <cstring>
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

// The character at a position of a text and how many units of it it takes.
struct Read {
    char32_t character;
    qsizetype length;
};

// A text in UTF-16; a lone surrogate is a character of its own, which lower case leaves as it is.
struct Utf16Text {
    QStringView text;

    qsizetype size() const { return text.size(); }

    Read readAt(qsizetype position) const
    {
        const char16_t unit = text.at(position).unicode();
        if (QChar::isHighSurrogate(unit) && position + 1 < text.size() && text.at(position + 1).isLowSurrogate())
            return {QChar::surrogateToUcs4(unit, text.at(position + 1).unicode()), 2};
        return {unit, 1};
    }

    qsizetype indexOf(char16_t character, qsizetype from) const { return text.indexOf(QChar(character), from); }
};

// A text in valid UTF-8, read in bytes. A byte that begins no whole character (which valid UTF-8 never
// holds) is read as a character of its own, so a reading never runs past the end.
struct Utf8Text {
    QByteArrayView bytes;

    qsizetype size() const { return bytes.size(); }

    Read readAt(qsizetype position) const
    {
        const auto byte = [&](qsizetype at) { return char32_t(uchar(bytes.at(at))); };
        const char32_t lead = byte(position);
        const qsizetype length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (length == 1 || position + length > bytes.size())
            return {lead, 1};
        char32_t character = lead & (0x7F >> length);
        for (qsizetype i = 1; i < length; ++i)
            character = (character << 6) | (byte(position + i) & 0x3F);
        return {character, length};
    }

    // Looks for the character's last byte, which outside ASCII is the one that tells it apart, with the
    // bytes' own fast search, then checks the bytes before it.
    qsizetype indexOf(char16_t character, qsizetype from) const
    {
        char encoded[3];
        qsizetype length = 1;
        if (character < 0x80) {
            encoded[0] = char(character);
        } else if (character < 0x800) {
            encoded[0] = char(0xC0 | (character >> 6));
            length = 2;
        } else {
            encoded[0] = char(0xE0 | (character >> 12));
            encoded[1] = char(0x80 | ((character >> 6) & 0x3F));
            length = 3;
        }
        if (length > 1)
            encoded[length - 1] = char(0x80 | (character & 0x3F));
        for (qsizetype at = from + length - 1; at < bytes.size();) {
            const void *found = std::memchr(bytes.data() + at, encoded[length - 1], size_t(bytes.size() - at));
            if (!found)
                return -1;
            const qsizetype last = static_cast<const char *>(found) - bytes.data();
            const qsizetype start = last - (length - 1);
            if (std::memcmp(bytes.data() + start, encoded, size_t(length - 1)) == 0)
                return start;
            at = last + 1;
        }
        return -1;
    }
};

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
    return isInText(Utf16Text{text});
}

bool LowerCaseFinder::isInUtf8(QByteArrayView text) const
{
    return isInText(Utf8Text{text});
}

template <typename Text>
bool LowerCaseFinder::isInText(const Text &text) const
{
    if (m_query.isEmpty())
        return true;
    if (m_starts.isEmpty())
        return isInReadingEveryCharacter(text);
    // Where each start is next found; -1 once it is not found any more.
    QVarLengthArray<qsizetype, 4> next;
    for (const char16_t start : m_starts)
        next.append(text.indexOf(start, 0));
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
        const LowerUnits lower = lowerUnits(m_starts[nearest]);
        for (int unit = 0; unit < lower.count; ++unit) {
            if (lower.units[unit] == first && matchesAt(text, position, unit))
                return true;
        }
        next[nearest] = text.indexOf(m_starts[nearest], position + 1);
    }
}

template <typename Text>
bool LowerCaseFinder::isInReadingEveryCharacter(const Text &text) const
{
    const char16_t first = m_query.at(0).unicode();
    for (qsizetype position = 0; position < text.size();) {
        const Read read = text.readAt(position);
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
template <typename Text>
bool LowerCaseFinder::matchesAt(const Text &text, qsizetype position, int unit) const
{
    qsizetype matched = 0;
    while (matched < m_query.size()) {
        if (position >= text.size())
            return false;
        const Read read = text.readAt(position);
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
