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

    // In the button's own content item, which fills it and shrinks while pressed: one made in its place
    // would cost an item more for each of the four buttons under every reply.
    SymbolIcon {
        parent: action.contentItem
        anchors.centerIn: parent
        symbol: action.systemName
        size: 15
        color: Theme.colors.textSecondary
    }
}
