import QtQuick
import Ovri

// In place of a library whose runner is missing: what is needed, its install command with Copy and
// Check again, and a link to the sheet of every runner.
SettingsCard {
    id: card

    // {backend, name, command, missingText} of LocalRunnersModel.
    required property var runner
    required property LocalRunnersModel runners

    signal showInstallGuide()

    objectName: "missingRunnerCard_" + runner.backend

    Column {
        width: card.width
        padding: 16
        spacing: 8

        OvriText {
            width: parent.width - 32
            text: card.runner.name + " is needed for this"
            font: AppFont.mono(14, Font.DemiBold)
        }

        OvriText {
            width: parent.width - 32
            text: card.runner.missingText
            font: AppFont.sans(12)
            color: Theme.colors.textSecondary
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }

        Row {
            spacing: 8

            CommandBox {
                anchors.verticalCenter: parent.verticalCenter
                command: card.runner.command
                verticalPadding: 6
                border.width: 0
                maximumWidth: card.width - 32 - missingRunnerCopy.width - missingRunnerCheckAgain.width - 16
            }

            BorderedButton {
                id: missingRunnerCopy
                objectName: "missingRunnerCopy"
                anchors.verticalCenter: parent.verticalCenter
                text: "Copy"
                onClicked: card.runners.copyCommandQuietly(card.runner.backend)
            }

            AccentButton {
                id: missingRunnerCheckAgain
                objectName: "missingRunnerCheckAgain"
                anchors.verticalCenter: parent.verticalCenter
                text: "Check again"
                onClicked: card.runners.checkAgain()
            }
        }

        TextButton {
            objectName: "seeEveryRunner"
            text: "See every local runner and its install command →"
            font: AppFont.mono(11, Font.Medium)
            textColor: Theme.colors.link
            onClicked: card.showInstallGuide()
        }
    }
}
