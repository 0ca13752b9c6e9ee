import QtQuick
import Ovri

// While the runner is missing: "Get …", what to do, and its install command with Copy and Check again.
SettingsCard {
    id: card

    required property LocalRunnerPageModel runner
    required property var info

    Column {
        width: card.width
        padding: 16
        spacing: 12

        OvriText {
            text: "Get " + card.info.name
            font: AppFont.mono(14, Font.DemiBold)
        }

        OvriText {
            width: parent.width - 32
            text: card.info.missingText
            font: AppFont.sans(12)
            color: Theme.colors.textSecondary
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }

        Item {
            width: parent.width - 32
            height: Math.max(command.height, checkAgain.height)

            CommandBox {
                id: command
                anchors.verticalCenter: parent.verticalCenter
                command: card.info.command
                selectable: false
                maximumWidth: parent.width - commandCopy.width - checkAgain.width - 16
            }

            BorderedButton {
                id: commandCopy
                objectName: "installCommandCopy"
                anchors.left: command.right
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: copy.copied ? "Copied" : "Copy"
                onClicked: copy.copy(card.info.command)
            }

            AccentButton {
                id: checkAgain
                objectName: "runnerCheckAgain"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "Check again"
                onClicked: card.runner.appear()
            }
        }
    }

    CopyFeedback { id: copy }
}
