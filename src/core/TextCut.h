#pragma once

#include <QString>

// Cuts of texts from models, programs and services to a number of user-perceived characters that also bound
// their size: a character can be made of any number of combining marks, so a cut to n characters never keeps
// more than 4 × n UTF-16 units (past that bound it may end inside a character, never inside a code point).
namespace TextCut {

inline constexpr qsizetype unitsPerCharacter = 4;

// True when the text does not fit a cut to `n` characters: more than `n` characters or more than 4 × n units.
bool exceeds(const QString &text, qsizetype n);

// The first `n` characters, at most 4 × n units of them.
QString head(const QString &text, qsizetype n);

// The last `n` characters, at most 4 × n units of them.
QString tail(const QString &text, qsizetype n);

// The characters a text counts for against a limit of characters: a quarter of its units when that is more.
qsizetype weight(const QString &text);
// The same for a text of `characters` characters made of `units` UTF-16 units (the sums over pieces joined
// at line feeds, where characters always part).
qsizetype weight(qsizetype characters, qsizetype units);

// The text without control characters (Unicode Cc), which could break the layout of where it is shown or
// hide text in it: those that are white space (tab, line breaks) become a space, the others are removed.
QString withoutControlCharacters(QString text);

} // namespace TextCut
