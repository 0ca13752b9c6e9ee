#pragma once

#include <QString>

// What a user reads of a service's error answer: an answer can be as long as the service likes (a web page
// of megabytes on one line), and the chat shows, stores and sends back only its beginning.
namespace ErrorAnswerText {

// Of an error answer's body no more than this is read.
inline constexpr qsizetype readBytes = 16 * 1024;
// Of its words no more than this many characters are kept.
inline constexpr qsizetype shownCharacters = 2000;

// The answer's words: a web page's text without its markup, scripts and styles (white space made single
// spaces); any other text as it came. Cut to `shownCharacters`, and said to be cut where it was, or where
// `cut` tells that the answer went on past what was read.
QString readable(const QString &answer, bool cut = false);

} // namespace ErrorAnswerText
