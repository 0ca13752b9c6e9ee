#include "core/Graphemes.h"

#include <QStringView>
#include <algorithm>
#include <numeric>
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

// Text of plain letters only, without the CR that pairs with a following LF: every unit is a character of
// its own, as no plain letter joins the one before it or the one after it.
bool everyUnitIsACharacter(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c != u'\r' && isPlainLetter(c.unicode()); });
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
    if (QChar::isHighSurrogate(c) && position + 1 < text.size()) {
        const char32_t emoji = QChar::surrogateToUcs4(c, text[position + 1].unicode());
        const bool isSkinTone = emoji >= 0x1F3FB && emoji <= 0x1F3FF; // these extend the emoji before them
        return emoji >= 0x1F300 && emoji <= 0x1FAFF && !isSkinTone;
    }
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
    if (everyUnitIsACharacter(text))
        return text.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype characters = 0;
    while (finder.toNextBoundary() > 0)
        ++characters;
    return characters;
}

QList<qsizetype> Graphemes::ends(const QString &text)
{
    QList<qsizetype> result;
    if (everyUnitIsACharacter(text)) {
        result.resize(text.size());
        std::iota(result.begin(), result.end(), 1);
        return result;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary())
        if (wholeCodePoints(text, end) == end)
            result << end;
    return result;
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
