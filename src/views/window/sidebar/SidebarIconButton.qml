import QtQuick
import Ovri

// The square icon button of the sidebar's header: the symbol at 16 in `textSecondary`, centred in 30 by
// 30, on `backgroundHover` while the pointer is over it; its help text shows as a tooltip.
PressableButton {
    id: button

    property string systemName
    property string help

    implicitWidth: 30
    implicitHeight: 30
    toolTip: help
    Accessible.name: help

    background: Rectangle {
        radius: 8
        color: button.hovered ? Theme.colors.backgroundHover : "transparent"
    }

    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            symbol: button.systemName
            size: 16
            color: Theme.colors.textSecondary
        }
    }
}
