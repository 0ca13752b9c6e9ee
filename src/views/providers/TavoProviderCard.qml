import QtQuick
import Ovri

// The Tavo page's provider card: the mark, the service's name and address, and the on/off switch.
SettingsCard {
    id: card

    required property TavoProviderSettingsModel settings

    Item {
        width: card.width
        implicitHeight: 36 + 32

        Row {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12

            TavoMark {
                objectName: "tavoProviderMark"
                size: 36
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                OvriText {
                    text: "Tavo API"
                    font: AppFont.mono(14, Font.DemiBold)
                }

                OvriText {
                    objectName: "tavoBaseURL"
                    text: card.settings.baseURLText
                    font: AppFont.mono(12)
                    color: Theme.colors.textSecondary
                }
            }
        }

        OvriSwitch {
            id: providerSwitch
            objectName: "tavoProviderSwitch"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            checked: card.settings.providerEnabled
            Accessible.name: card.settings.switchToolTip
            // Every change flips the stored state; the binding then shows it again.
            onToggled: {
                card.settings.toggleProvider()
                checked = Qt.binding(() => card.settings.providerEnabled)
            }

            OvriToolTip {
                visible: providerSwitch.hovered
                text: card.settings.switchToolTip
            }
        }
    }
}
