import QtQuick
import QtQuick.Templates as T
import Ovri

// A card attached to the control that opens it (its parent), in the dialog card's frame with radius 12,
// with no backdrop. While open it is a modal layer: it has the keys, nothing beneath it takes input, and
// a press elsewhere (the parent included) or Escape closes it, returning the focus as ModalLayer says. Callers
// place it with `x`/`y` relative to the parent.
T.Popup {
    id: popover

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
    y: parent ? parent.height + 6 : 0
    margins: 8
    padding: 0
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    ModalLayer.open: visible
    ModalLayer.besideOpener: true
    ModalLayer.onEscapePressed: close()

    background: CardFrame {
        radius: 12
        shadowBlur: 24
        shadowOffset: 8
    }
}
