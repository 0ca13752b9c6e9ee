import QtQuick
import QtQuick.Controls.Basic
import Ovri

// Learning from every saved chat with the selected model: "Learn Now", "Stop" while it runs, and the
// run's status line.
SettingsCard {
    id: card

    required property bool isFull

    Column {
        x: 16
        width: card.width - 32
        topPadding: 16
        bottomPadding: 16
        spacing: 10

        Item {
            width: parent.width
            height: Math.max(texts.implicitHeight, learnButton.height)

            Column {
                id: texts
                width: learnButton.x - 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3

                OvriText {
                    width: parent.width
                    text: "Learn from your existing chats"
                    font: AppFont.mono(13, Font.DemiBold)
                }

                OvriText {
                    width: parent.width
                    text: "Reviews every saved chat for durable facts, using whichever model is currently selected. "
                          + "One request per chat — may take a while and use real API calls."
                    font: AppFont.sans(11)
                    color: Theme.colors.textTertiary
                    wrapMode: Text.Wrap
                    elide: Text.ElideNone
                }
            }

            OutlinedButton {
                id: learnButton
                objectName: "learnNowButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: ChatViewModel.isBackfillingMemory ? "Stop" : "Learn Now"
                labelFont: AppFont.mono(12, Font.Medium)
                horizontalPadding: 12
                verticalPadding: 5
                enabled: ChatViewModel.isBackfillingMemory || !card.isFull
                onClicked: ChatViewModel.isBackfillingMemory ? ChatViewModel.cancelMemoryBackfill()
                                                             : ChatViewModel.startMemoryBackfill()
            }
        }

        Row {
            spacing: 8
            visible: ChatViewModel.isBackfillingMemory || ChatViewModel.memoryBackfillStatus !== undefined

            OvriSpinner {
                anchors.verticalCenter: parent.verticalCenter
                visible: ChatViewModel.isBackfillingMemory
                running: visible
                size: 12
            }

            OvriText {
                objectName: "backfillStatus"
                anchors.verticalCenter: parent.verticalCenter
                visible: ChatViewModel.memoryBackfillStatus !== undefined
                text: ChatViewModel.memoryBackfillStatus ?? ""
                font: AppFont.mono(11)
                color: Theme.colors.textSecondary
            }
        }
    }
}
