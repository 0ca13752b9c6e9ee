#pragma once

#include <QString>

// Texts shown for the user to approve, with every character that could hide or reorder what they read made
// visible: control characters, line and paragraph separators and the marks that change the direction of
// text each show as "\u{XXXX}" (their code in hexadecimal).
namespace ControlCharacterEscape {

QString escaped(const QString &text);

} // namespace ControlCharacterEscape
