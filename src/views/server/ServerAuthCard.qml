import QtQuick
import Ovri

// Whether clients must present the key, and the key itself with its copy and regenerate buttons.
SettingsCard {
    id: card

    required property LocalAPIServerSettingsModel server

    SettingsSwitchRow {
        objectName: "requireKey"
        width: parent.width
        title: "Require an API key"
        detail: PlatformTerms.localized("Callers must send this key as \"Authorization: Bearer <key>\" — stops any other "
                + "app on this Mac from silently using your models.")
        detailFont: AppFont.sans(12)
        detailColor: Theme.colors.textSecondary
        horizontalInset: 18
        verticalInset: 18
        checked: card.server.requireAPIKey
        onToggled: (on) => card.server.requireAPIKey = on
    }

    Column {
        width: parent.width
        visible: card.server.requireAPIKey

        SeparatorLine { x: 16; width: parent.width - 32 }

        CopyableRow {
            objectName: "apiKeyRow"
            width: parent.width
            label: "API key"
            value: card.server.apiKey
            displayedValue: card.server.maskedAPIKey
            masked: true
            copied: card.server.copiedField === "key"
            onCopyRequested: card.server.copy("key")
        }

        Item {
            width: parent.width
            height: regenerate.implicitHeight + 12

            PressableButton {
                id: regenerate
                objectName: "regenerateKeyButton"
                anchors.right: parent.right
                anchors.rightMargin: 16
                text: "Regenerate"
                focusRingRadius: 4
                onClicked: card.server.regenerateKey()

                contentItem: OvriText {
                    text: regenerate.text
                    font: AppFont.mono(12, Font.Medium)
                    color: Theme.colors.textSecondary
                }
            }
        }
    }
}
