#include "core/TextCut.h"

#include "core/Graphemes.h"

namespace {

qsizetype unitBound(qsizetype n)
{
    return n * TextCut::unitsPerCharacter;
}

// `end` moved back off the second half of a surrogate pair.
qsizetype wholeCodePointsBefore(const QString &text, qsizetype end)
{
    if (end > 0 && end < text.size() && text[end - 1].isHighSurrogate() && text[end].isLowSurrogate())
        return end - 1;
    return end;
}

} // namespace

bool TextCut::exceeds(const QString &text, qsizetype n)
{
    return text.size() > unitBound(n) || Graphemes::isLongerThan(text, n);
}

QString TextCut::head(const QString &text, qsizetype n)
{
    if (n <= 0)
        return {};
    // The first n characters lie within the first 4n + 1 units whenever they fit the bound; a window one unit
    // longer lets the segmentation see the character after the last one kept.
    const QString window = text.left(wholeCodePointsBefore(text, unitBound(n) + 2));
    const QString kept = Graphemes::prefix(window, n);
    return kept.left(wholeCodePointsBefore(kept, unitBound(n)));
}

QString TextCut::tail(const QString &text, qsizetype n)
{
    if (n <= 0)
        return {};
    if (text.size() <= unitBound(n))
        return Graphemes::suffix(text, n);
    const qsizetype start = text.size() - unitBound(n);
    const bool splitsPair = text[start].isLowSurrogate() && text[start - 1].isHighSurrogate();
    return Graphemes::suffix(text.mid(splitsPair ? start + 1 : start), n);
}

qsizetype TextCut::weight(const QString &text)
{
    return weight(Graphemes::count(text), text.size());
}

qsizetype TextCut::weight(qsizetype characters, qsizetype units)
{
    return std::max(characters, (units + unitsPerCharacter - 1) / unitsPerCharacter);
}

QString TextCut::withoutControlCharacters(QString text)
{
    // Cc is exactly U+0000–U+001F and U+007F–U+009F; its white space (tab, line breaks, next line) still parts
    // words, so it becomes a space.
    const auto isControl = [](QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F); };
    for (QChar &c : text) {
        if (isControl(c) && c.isSpace())
            c = u' ';
    }
    text.removeIf(isControl);
    return text;
}
