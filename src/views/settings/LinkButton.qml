import QtQuick
import Ovri

// A plain link: the text and an "arrow.up.right" symbol, mono medium 12 in the link colour.
PressableButton {
    id: button

    contentItem: Row {
        spacing: 5

        OvriText {
            objectName: "linkText"
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: AppFont.mono(12, Font.Medium)
            color: Theme.colors.link
        }

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "arrow.up.right"
            size: 12
            color: Theme.colors.link
        }
    }
}
