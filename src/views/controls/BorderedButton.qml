import QtQuick
import Ovri

// A secondary push button: the title in mono medium 12 on a capsule outlined in `borderMedium` that fills
// `backgroundHover` under the pointer; `destructive` draws the title in `destructive`. A symbol named in
// `icon.name` leads the title, drawn `icon.width` points large and `spacing` points before it.
PressableButton {
    id: button

    property bool destructive: false
    readonly property color titleColor: destructive ? Theme.colors.destructive : Theme.colors.textPrimary

    implicitHeight: 28
    leftPadding: 12
    rightPadding: 12
    spacing: 5
    icon.width: 11
    font: AppFont.mono(12, Font.Medium)
    opacity: enabled ? 1 : 0.5

    contentItem: Row {
        spacing: button.spacing

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.icon.name !== ""
            symbol: button.icon.name
            size: button.icon.width
            color: button.titleColor
        }

        OvriText {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: button.font
            color: button.titleColor
            elide: Text.ElideNone
        }
    }

    background: Capsule {
        color: button.hovered ? Theme.colors.backgroundHover : "transparent"
        border.width: 1
        border.color: Theme.colors.borderMedium
    }
}
