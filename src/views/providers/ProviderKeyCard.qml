import QtQuick
import QtQuick.Layouts
import Ovri

// The API key card of a provider page: the masked field and Save, the feedback line of the last save
// and, while a key is stored, the note saying so.
SettingsCard {
    id: card

    required property APIKeyCardModel keyCard
    property string placeholder

    Item {
        width: card.width
        implicitHeight: content.implicitHeight + 32

        ColumnLayout {
            id: content
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12

            OvriText {
                text: "API Key"
                font: AppFont.mono(14, Font.DemiBold)
            }

            OvriText {
                Layout.fillWidth: true
                text: "Your key stays on this device — saved in your system keyring, sent only as an authorization header when you send a message."
                font: AppFont.sans(12)
                color: Theme.colors.textSecondary
                wrapMode: Text.Wrap
                elide: Text.ElideNone
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 10

                OvriTextField {
                    objectName: "apiKeyField"
                    Layout.fillWidth: true
                    placeholderText: card.placeholder
                    echoMode: TextInput.Password
                    font: AppFont.mono(13)
                    text: card.keyCard.apiKeyInput
                    onTextEdited: card.keyCard.apiKeyInput = text
                }

                AccentButton {
                    objectName: "saveKeyButton"
                    text: "Save"
                    enabled: !card.keyCard.isSaving
                    onClicked: card.keyCard.save()
                }
            }

            OvriText {
                objectName: "keySaveMessage"
                Layout.fillWidth: true
                visible: card.keyCard.saveMessage !== undefined
                text: card.keyCard.saveMessage ?? ""
                font: AppFont.sans(11)
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                color: card.keyCard.saveFailed ? Theme.colors.destructive
                     : AppearanceSettings.accentColorId === "white" ? Theme.colors.textPrimary : Theme.accentText
            }

            Row {
                objectName: "keySavedNote"
                visible: card.keyCard.hasSavedKey
                spacing: 6

                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "lock.fill"
                    size: 12
                    color: Theme.colors.textTertiary
                }

                OvriText {
                    text: "API key saved on this device"
                    font: AppFont.mono(12)
                    color: Theme.colors.textTertiary
                }
            }
        }
    }
}
