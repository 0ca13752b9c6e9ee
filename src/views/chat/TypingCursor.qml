import QtQuick
import Ovri

// The cursor after the code being typed: near full while the wall clock is in the first half of a second,
// faint in the second half.
Text {
    objectName: "typingCursor"
    text: "\u258E"
    textFormat: Text.PlainText
    color: Theme.colors.textPrimary
    opacity: blink.bright ? 0.95 : 0.2

    CursorBlink {
        id: blink
        running: true
    }
}
