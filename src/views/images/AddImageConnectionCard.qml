import QtQuick
import Ovri

// The first card of the image providers page: "Add an image connection" behind a plus in the accent colour.
PressableButton {
    id: card

    objectName: "addImageConnectionCard"
    text: "Add an image connection"
    focusRingRadius: 10
    implicitHeight: row.implicitHeight + 32

    contentItem: Item {
        Row {
            id: row
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                symbol: "plus.circle.fill"
                size: 16
                color: Theme.accentColor
            }

            OvriText {
                anchors.verticalCenter: parent.verticalCenter
                text: card.text
                font: AppFont.mono(13, Font.Medium)
            }
        }
    }

    background: SettingsCard {}
}
