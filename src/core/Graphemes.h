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
// Appends those ends to `ends`, each moved on by `offset`.
void appendEnds(QList<qsizetype> &ends, QStringView text, qsizetype offset);
// Appends the ends of at least `count` characters of `text` from `from`, which must be where a character
// begins, or of all the rest when it has fewer; returns where the last one appended ends. Only about as much of
// the text as those characters take is read, so a long text can be segmented a little at a time as it is needed.
qsizetype appendEndsFrom(QList<qsizetype> &ends, QStringView text, qsizetype from, qsizetype count);

// The first `n` characters (the whole text when it has at most `n`).
QString prefix(const QString &text, qsizetype n);

// The last `n` characters (the whole text when it has at most `n`).
QString suffix(const QString &text, qsizetype n);

// True when the text has more than `n` characters; looks at no more of it than it needs to.
bool isLongerThan(const QString &text, qsizetype n);

} // namespace Graphemes
