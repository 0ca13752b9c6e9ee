import QtQuick
import QtQuick.Dialogs
import Ovri

// The provider card of a custom provider page: the logo (click or secondary click to change it), the
// connection's name and address, and its on/off switch.
SettingsCard {
    id: card

    required property CustomProviderDetailModel settings

    Item {
        width: card.width
        implicitHeight: 36 + 32

        PressableButton {
            id: logoButton
            objectName: "logoPickerButton"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            focusRingRadius: 18
            toolTip: "Change this connection's logo"
            Accessible.name: toolTip
            onClicked: SystemDialogs.open(logoDialog)
            Keys.onPressed: event => logoMenu.popupOnMenuKey(event, logoButton)

            contentItem: Item {
                ProviderBadge {
                    objectName: "connectionBadge"
                    size: 36
                    brand: card.settings.brand
                    customImage: card.settings.customLogoUrl
                }

                Rectangle {
                    x: parent.width - width + 4
                    y: parent.height - height + 4
                    width: 16
                    height: 16
                    radius: 8
                    color: Theme.colors.backgroundElevated
                    border.width: 1
                    border.color: Theme.colors.borderSubtle

                    SymbolIcon {
                        anchors.centerIn: parent
                        symbol: "pencil"
                        size: 8
                        color: Theme.colors.textSecondary
                    }
                }
            }

            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: logoMenu.popup()
            }

            OvriMenu {
                id: logoMenu
                objectName: "logoMenu"

                OvriMenuItem {
                    objectName: "changeLogoItem"
                    text: "Change Logo…"
                    onTriggered: SystemDialogs.open(logoDialog)
                }

                OvriMenuItem {
                    objectName: "resetLogoItem"
                    text: "Reset to Default"
                    destructive: true
                    visible: card.settings.hasCustomLogo
                    height: visible ? implicitHeight : 0
                    onTriggered: card.settings.resetLogo()
                }
            }

            FileDialog {
                id: logoDialog
                title: "Change Logo"
                fileMode: FileDialog.OpenFile
                nameFilters: ["Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.svg *.tif *.tiff *.heic)"]
                onAccepted: card.settings.pickLogo(selectedFile)
            }
        }

        Column {
            anchors.left: logoButton.right
            anchors.leftMargin: 12
            anchors.right: providerSwitch.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            OvriText {
                objectName: "connectionName"
                width: parent.width
                text: card.settings.title
                font: AppFont.mono(14, Font.DemiBold)
            }

            OvriText {
                objectName: "connectionSubtitle"
                width: parent.width
                text: card.settings.subtitle
                font: AppFont.mono(12)
                color: Theme.colors.textSecondary
            }
        }

        OvriSwitch {
            id: providerSwitch
            objectName: "connectionSwitch"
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
