/*
 * Steps through text with Qt's grapheme boundary finder, either collecting the offset after each
 * character or only counting them.
 */
#include "providers/UserPerceivedCharacters.h"

#include <QTextBoundaryFinder>

namespace UserPerceivedCharacters {

QList<qsizetype> ends(const QString &text)
{
    QList<qsizetype> result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // The finder gives -1 past the end, so empty text yields an empty list.
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary())
        result << end;
    return result;
}

qsizetype count(const QString &text)
{
    qsizetype characters = 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0)
        ++characters;
    return characters;
}

} // namespace UserPerceivedCharacters
