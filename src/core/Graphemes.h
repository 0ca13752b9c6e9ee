#pragma once

#include <QList>
#include <QString>

// Lengths and cuts of texts in user-perceived characters (grapheme clusters), never in UTF-16 units:
// a cut never splits an emoji, a flag or a letter with its accents. The cuts only segment the end of the
// text they keep (a run of flags is merely counted back to its first letter), so taking the tail of a long
// process output costs about the same whatever its length.
namespace Graphemes {

qsizetype count(const QString &text);

// The end offset (in UTF-16 units) of every character of `text`, in order; never inside a surrogate pair.
QList<qsizetype> ends(const QString &text);
// Appends those ends to `ends`, each moved on by `offset`: a text received piece by piece keeps one list.
void appendEnds(QList<qsizetype> &ends, const QString &text, qsizetype offset);

// The first `n` characters (the whole text when it has at most `n`).
QString prefix(const QString &text, qsizetype n);

// The last `n` characters (the whole text when it has at most `n`).
QString suffix(const QString &text, qsizetype n);

// True when the text has more than `n` characters; looks at no more of it than it needs to.
bool isLongerThan(const QString &text, qsizetype n);

} // namespace Graphemes
