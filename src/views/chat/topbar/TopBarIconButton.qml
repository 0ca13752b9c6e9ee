import QtQuick
import Ovri

// A round button of the chat screen's top bar: a symbol, and optionally a label after it, in a capsule
// that lights up under the pointer.
PressableButton {
    id: button

    required property string systemName
    property string label

    readonly property bool hasLabel: label.length > 0

    implicitHeight: 34
    leftPadding: hasLabel ? 12 : 8
    rightPadding: hasLabel ? 12 : 8
    text: label

    background: Capsule {
        color: button.hovered ? Theme.colors.backgroundHover : "transparent"
        border.width: button.hasLabel ? 1 : 0
        border.color: Theme.colors.borderSubtle
    }

    contentItem: Row {
        spacing: 6
        opacity: 0.85

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: button.systemName
            size: 16
            color: Theme.colors.textPrimary
        }
        OvriText {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.hasLabel
            text: button.label
            font: AppFont.mono(13, Font.Medium)
        }
    }
}
