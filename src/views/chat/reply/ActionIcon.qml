import QtQuick
import Ovri

// One small square icon button under a reply, with its help text as tooltip.
PressableButton {
    id: action

    required property string systemName

    implicitWidth: 28
    implicitHeight: 28
    focusRingRadius: 7

    background: Rectangle {
        radius: 7
        color: action.hovered ? Theme.colors.backgroundHover : "transparent"
    }

    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            symbol: action.systemName
            size: 15
            color: Theme.colors.textSecondary
        }
    }
}
