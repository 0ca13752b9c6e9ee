import QtQuick
import QtQuick.Layouts
import Ovri

// The last card of a custom provider page: the way to the full editor and the removal of the connection.
SettingsCard {
    id: card

    signal advancedClicked()
    signal removeClicked()

    Item {
        width: card.width
        implicitHeight: row.implicitHeight + 32

        RowLayout {
            id: row
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4

                PressableButton {
                    id: advancedButton
                    objectName: "advancedConnectionButton"
                    text: "Advanced connection settings"
                    focusRingRadius: 4
                    onClicked: card.advancedClicked()
                    contentItem: OvriText {
                        text: advancedButton.text
                        font: AppFont.mono(13, Font.DemiBold)
                    }
                }

                OvriText {
                    Layout.fillWidth: true
                    text: "Change the company, server address, or request format for this connection."
                    font: AppFont.sans(11)
                    color: Theme.colors.textSecondary
                    wrapMode: Text.Wrap
                    elide: Text.ElideNone
                }
            }

            BorderedButton {
                objectName: "removeConnectionButton"
                text: "Remove connection"
                destructive: true
                onClicked: card.removeClicked()
            }
        }
    }
}
