import QtQuick
import Ovri

// How long Ollama keeps an idle model loaded: one of four choices in a menu.
SettingsCard {
    id: card

    required property LocalRunnerPageModel runner

    Item {
        width: card.width
        height: texts.implicitHeight + 32

        Column {
            id: texts
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 32 - menuButton.width - 12
            spacing: 4

            OvriText {
                text: "Keep models loaded"
                font: AppFont.mono(14, Font.DemiBold)
            }

            OvriText {
                width: parent.width
                text: "How long an idle model stays in memory before Ollama frees the RAM."
                font: AppFont.sans(12)
                color: Theme.colors.textSecondary
                wrapMode: Text.Wrap
                elide: Text.ElideNone
            }
        }

        PressableButton {
            id: menuButton
            objectName: "keepAliveMenuButton"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: card.runner.keepAliveTitles[card.runner.keepAliveIndex] || ""
            leftPadding: 12
            rightPadding: 12
            topPadding: 7
            bottomPadding: 7
            onClicked: menu.open()

            contentItem: Row {
                spacing: 6
                OvriText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: menuButton.text
                    font: AppFont.mono(12, Font.Medium)
                }
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "chevron.up.chevron.down"
                    size: 9
                    color: Theme.colors.textTertiary
                }
            }

            background: Capsule {
                border.width: 1
                border.color: Theme.colors.borderMedium
            }

            OvriMenu {
                id: menu
                objectName: "keepAliveMenu"
                y: menuButton.height

                Instantiator {
                    model: card.runner.keepAliveTitles
                    delegate: OvriMenuItem {
                        required property string modelData
                        required property int index
                        objectName: "keepAlive_" + index
                        text: modelData
                        symbol: index === card.runner.keepAliveIndex ? "checkmark" : ""
                        onTriggered: card.runner.keepAliveIndex = index
                    }
                    onObjectAdded: (index, item) => menu.insertItem(index, item)
                    onObjectRemoved: (index, item) => menu.removeItem(item)
                }
            }
        }
    }
}
