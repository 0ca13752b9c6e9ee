import QtQuick
import Ovri

// "Download" on an outlined capsule; half opacity and deaf to presses while disabled.
PressableButton {
    id: button

    objectName: "downloadButton"
    text: "Download"
    leftPadding: 10
    rightPadding: 10
    topPadding: 5
    bottomPadding: 5
    opacity: enabled ? 1 : 0.5

    contentItem: Row {
        spacing: 4

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "arrow.down.circle"
            size: 11
            color: Theme.colors.textPrimary
        }

        OvriText {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: AppFont.mono(11, Font.Medium)
        }
    }

    background: Capsule {
        color: "transparent"
        border.width: 1
        border.color: Theme.colors.borderMedium
    }
}
