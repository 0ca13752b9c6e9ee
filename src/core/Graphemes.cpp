#include "core/Graphemes.h"

#include <QStringView>
#include <algorithm>
#include <QTextBoundaryFinder>

namespace {

// Letters of the common alphabets and CJK scripts, and common punctuation: nothing before one changes how the
// characters from it on group.
bool isPlainLetter(char16_t c)
{
    return c < 0x80                                                          // ASCII
           || (c >= 0xC0 && c <= 0x24F)                                      // Latin letters
           || (c >= 0x370 && c <= 0x3FF)                                     // Greek
           || (c >= 0x400 && c <= 0x482) || (c >= 0x48A && c <= 0x52F)       // Cyrillic letters
           || (c >= 0x2010 && c <= 0x2027)                                   // dashes, quotes, bullets, ellipsis
           || (c >= 0x3041 && c <= 0x3096) || (c >= 0x30A1 && c <= 0x30FA)   // kana
           || (c >= 0x4E00 && c <= 0x9FFF)                                   // CJK ideographs
           || (c >= 0xAC00 && c <= 0xD7A3);                                  // Hangul syllables
}

// A pictograph of the emoji blocks, from U+1F300 to U+1FAFF, as the surrogate pair of `high` and `low`; not a
// skin tone, which extends the emoji before it. Nothing joins such an emoji to a plain letter or to another
// of them: only a joiner, a variation selector or another extending character after it would.
bool isPlainEmoji(char16_t high, char16_t low)
{
    if (!QChar::isHighSurrogate(high) || !QChar::isLowSurrogate(low))
        return false;
    const char32_t emoji = QChar::surrogateToUcs4(high, low);
    const bool isSkinTone = emoji >= 0x1F3FB && emoji <= 0x1F3FF;
    return emoji >= 0x1F300 && emoji <= 0x1FAFF && !isSkinTone;
}

// Hands `atEnd` the end of every code point of a text of plain letters and plain emoji only, without the CR
// that pairs with a following LF: in such a text every code point is a character of its own. Returns false at
// the first unit of any other text. Streamed replies are almost all such text, so most are never segmented.
template <typename AtEnd>
bool forEachPlainCodePoint(QStringView text, AtEnd atEnd)
{
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = units[i];
        if (!(c < 0x80 ? c != u'\r' : isPlainLetter(c))) {
            if (i + 1 == size || !isPlainEmoji(c, units[i + 1]))
                return false;
            ++i;
        }
        atEnd(i + 1);
    }
    return true;
}

// A flag letter (a regional indicator) is the surrogate pair of `high` and `low` below.
bool isFlagLetter(char16_t high, char16_t low)
{
    return high == 0xD83C && low >= 0xDDE6 && low <= 0xDDFF;
}

bool isFlagLetterAt(QStringView text, qsizetype position)
{
    return position >= 0 && position + 1 < text.size() && isFlagLetter(text[position].unicode(),
                                                                        text[position + 1].unicode());
}

// Where the run of flag letters that holds the letter at `position` begins. Runs can be megabytes long, so
// this is a plain scan of the units.
qsizetype flagRunStart(QStringView text, qsizetype position)
{
    const char16_t *units = text.utf16();
    while (position >= 2 && isFlagLetter(units[position - 2], units[position - 1]))
        position -= 2;
    return position;
}

// True when the text before `position` cannot change where the characters after it begin. The only rules of
// character boundaries that look further back than one character follow runs of flag letters, or of extending
// marks and joiners back to an emoji. A line feed before the position cuts every such run; so does a character
// at it that is none of those (a plain letter) or that is an emoji, where a run back to an emoji would end anyway.
bool startsFreshContext(QStringView text, qsizetype position)
{
    if (position <= 0 || position >= text.size())
        return true;
    if (text[position - 1] == u'\n')
        return true;
    const char16_t c = text[position].unicode();
    if (QChar::isHighSurrogate(c) && position + 1 < text.size())
        return isPlainEmoji(c, text[position + 1].unicode());
    return isPlainLetter(c);
}

// Flag letters pair up from the first letter of their run. A run at the start of the text or of a line, or
// after a plain letter, pairs as it would on its own; after an emoji Qt pairs it differently.
bool flagRunPairsFromItsStart(QStringView text, qsizetype runStart)
{
    return runStart == 0 || text[runStart - 1] == u'\n' || isPlainLetter(text[runStart - 1].unicode());
}

// A run of flag letters already counted through: every unit in [begin, end) belongs to it.
struct FlagRun {
    qsizetype begin = 0;
    qsizetype end = 0;
};

// Start of a window of at least `minimum` UTF-16 units before the end, moved back to a fresh context. Inside a
// run of flag letters that is the nearest letter with an even number of letters of its run before it, so a long
// run of flags is only counted through, not segmented; `counted` keeps that run for the next, wider window.
qsizetype windowStart(QStringView text, qsizetype minimum, FlagRun &counted)
{
    qsizetype start = text.size() - minimum;
    if (start <= 0)
        return 0;
    while (start > 0 && !startsFreshContext(text, start)) {
        if (isFlagLetterAt(text, start)) {
            if (start < counted.begin || start >= counted.end)
                counted = {flagRunStart(text, start), start + 2};
            if (flagRunPairsFromItsStart(text, counted.begin))
                return start - (start - counted.begin) % 4; // a flag is two letters of two units each
            start = counted.begin;
        }
        --start;
    }
    return start;
}

// Position of the n-th boundary after the start of `text`, or -1 when the text has no more than n characters.
qsizetype nthBoundaryFromStart(QStringView text, qsizetype n)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), int(text.size()));
    qsizetype position = 0;
    for (qsizetype i = 0; i < n; ++i) {
        position = finder.toNextBoundary();
        if (position < 0 || position >= text.size())
            return -1;
    }
    return position;
}

// Position of the n-th boundary before the end of `text`, or -1 when the window holds no more than n characters.
qsizetype nthBoundaryFromEnd(QStringView text, qsizetype n)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), int(text.size()));
    finder.toEnd();
    qsizetype position = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        position = finder.toPreviousBoundary();
        if (position <= 0)
            return -1;
    }
    return position;
}

// Qt's segmentation can place a boundary between the two halves of a surrogate pair (an emoji followed by some
// spacing marks); a cut never splits a pair.
qsizetype wholeCodePoints(QStringView text, qsizetype cut)
{
    if (cut > 0 && cut < text.size() && text[cut - 1].isHighSurrogate() && text[cut].isLowSurrogate())
        return cut + 1;
    return cut;
}

} // namespace

qsizetype Graphemes::count(const QString &text)
{
    qsizetype characters = 0;
    if (forEachPlainCodePoint(text, [&characters](qsizetype) { ++characters; }))
        return characters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    characters = 0;
    while (finder.toNextBoundary() > 0)
        ++characters;
    return characters;
}

QList<qsizetype> Graphemes::ends(const QString &text)
{
    QList<qsizetype> result;
    appendEnds(result, text, 0);
    return result;
}

void Graphemes::appendEnds(QList<qsizetype> &ends, QStringView text, qsizetype offset)
{
    const qsizetype first = ends.size();
    ends.resize(first + text.size()); // room for a character per unit, the most there can be
    qsizetype *next = ends.data() + first;
    if (forEachPlainCodePoint(text, [&next, offset](qsizetype end) { *next++ = offset + end; })) {
        ends.resize(next - ends.constData());
        return;
    }
    ends.resize(first);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary())
        if (wholeCodePoints(text, end) == end)
            ends << offset + end;
}

qsizetype Graphemes::appendEndsFrom(QList<qsizetype> &ends, QStringView text, qsizetype from, qsizetype count)
{
    const qsizetype first = ends.size();
    for (qsizetype window = 2 * count + 16;; window *= 2) {
        const qsizetype end = wholeCodePoints(text, std::min(from + window, text.size()));
        appendEnds(ends, text.sliced(from, end - from), from);
        if (end == text.size())
            return ends.size() > first ? ends.last() : from;
        // A window's end is a boundary only if what follows it says so: that last character is read again with
        // the text after it next time.
        ends.removeLast();
        if (ends.size() - first >= count)
            return ends.last();
        ends.resize(first);
    }
}

QString Graphemes::prefix(const QString &text, qsizetype n)
{
    if (n <= 0)
        return {};
    // A character is rarely more than a few units long; widen the window until it holds n + 1 characters.
    for (qsizetype window = 2 * n + 16;; window *= 2) {
        // A boundary depends only on the characters up to the one after it, so a window that ends on a whole
        // code point finds every boundary before its end as the whole text does.
        const QStringView view = QStringView(text).left(wholeCodePoints(text, std::min(window, text.size())));
        const qsizetype cut = nthBoundaryFromStart(view, n);
        if (cut >= 0)
            return text.left(wholeCodePoints(text, cut));
        if (view.size() == text.size())
            return text;
    }
}

QString Graphemes::suffix(const QString &text, qsizetype n)
{
    if (n <= 0)
        return {};
    FlagRun counted;
    for (qsizetype window = 2 * n + 16;; window *= 2) {
        const qsizetype start = windowStart(text, window, counted);
        const qsizetype cut = nthBoundaryFromEnd(QStringView(text).mid(start), n);
        if (cut >= 0)
            return text.mid(wholeCodePoints(text, start + cut));
        if (start == 0)
            return text;
    }
}

bool Graphemes::isLongerThan(const QString &text, qsizetype n)
{
    if (text.size() <= n)
        return false;
    return prefix(text, n).size() < text.size();
}
