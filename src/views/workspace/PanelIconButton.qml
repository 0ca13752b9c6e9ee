import QtQuick
import Ovri

// A small icon button of the workspace panel: the symbol in `textSecondary` centred in 24 × 24, on the hover
// fill while the pointer is over it; `toolTip` is its help.
PressableButton {
    id: button

    required property string symbol

    implicitWidth: 24
    implicitHeight: 24
    focusRingRadius: 6
    Accessible.name: toolTip

    background: Rectangle {
        radius: 6
        color: button.hovered ? Theme.colors.backgroundHover : "transparent"
    }

    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            symbol: button.symbol
            size: 11
            color: Theme.colors.textSecondary
        }
    }
}
