#pragma once

#include <QList>
#include <QString>

// User-perceived characters (extended grapheme clusters): an emoji made of several code points, or a
// letter with its combining marks, counts as one.
namespace UserPerceivedCharacters {

qsizetype count(const QString &text);

// The end offset (in UTF-16 units) of every user-perceived character of `text`, in order.
QList<qsizetype> ends(const QString &text);

} // namespace UserPerceivedCharacters
