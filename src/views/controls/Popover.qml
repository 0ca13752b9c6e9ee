import QtQuick
import QtQuick.Templates as T
import Ovri

// A card attached to the control that opens it (its parent), in the dialog card's frame with radius 12:
// not modal; a press elsewhere or Escape closes it, a press on the parent is left to the parent (so a
// button can toggle it). Callers place it with `x`/`y` relative to the parent.
T.Popup {
    id: popover

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
    y: parent ? parent.height + 6 : 0
    margins: 8
    padding: 0
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent

    background: CardFrame {
        radius: 12
        shadowBlur: 24
        shadowOffset: 8
    }
}
