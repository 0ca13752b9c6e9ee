import QtQuick
import Ovri

// "Chat" on a `textPrimary` capsule: starts a chat with an installed model.
PressableButton {
    id: button

    objectName: "chatButton"
    text: "Chat"
    toolTip: "Start a chat with this model"
    leftPadding: 10
    rightPadding: 10
    topPadding: 5
    bottomPadding: 5

    contentItem: Row {
        spacing: 4

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "bubble.left.fill"
            size: 9
            color: Theme.colors.backgroundPrimary
        }

        OvriText {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: AppFont.mono(11, Font.DemiBold)
            color: Theme.colors.backgroundPrimary
        }
    }

    background: Capsule { color: Theme.colors.textPrimary }
}
