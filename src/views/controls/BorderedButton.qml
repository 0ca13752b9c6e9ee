import QtQuick
import Ovri

// A secondary push button: the title in mono medium 12 on a capsule outlined in `borderMedium` that fills
// `backgroundHover` under the pointer; `destructive` draws the title in `destructive`.
PressableButton {
    id: button

    property bool destructive: false

    implicitHeight: 28
    leftPadding: 12
    rightPadding: 12
    font: AppFont.mono(12, Font.Medium)
    opacity: enabled ? 1 : 0.5

    contentItem: OvriText {
        text: button.text
        font: button.font
        color: button.destructive ? Theme.colors.destructive : Theme.colors.textPrimary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideNone
    }

    background: Capsule {
        color: button.hovered ? Theme.colors.backgroundHover : "transparent"
        border.width: 1
        border.color: Theme.colors.borderMedium
    }
}
