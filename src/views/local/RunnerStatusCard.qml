import QtQuick
import Ovri

// The runner's icon, name and status, with Start (Ollama not answering) or Stop server (our llama.cpp or
// MLX server).
SettingsCard {
    id: card

    required property LocalRunnerPageModel runner
    required property var info

    Row {
        x: 16
        width: card.width - 32
        height: 68
        spacing: 12

        RunnerIconCircle {
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            iconSize: 15
            symbol: card.info.icon
            accent: card.info.accent
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 48 - action.width - 12
            spacing: 4

            OvriText {
                text: card.info.name
                font: AppFont.mono(14, Font.DemiBold)
            }

            OvriText {
                objectName: "runnerStatus"
                width: parent.width
                text: card.runner.statusText
                font: AppFont.mono(12)
                color: Theme.colors.textSecondary
                wrapMode: Text.Wrap
                maximumLineCount: 2
            }
        }

        Item {
            id: action
            anchors.verticalCenter: parent.verticalCenter
            width: startButton.visible ? startButton.width : stopButton.visible ? stopButton.width : 0
            height: 30

            AccentButton {
                id: startButton
                objectName: "startOllamaButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: card.runner.statusAction === "start"
                text: "Start"
                onClicked: card.runner.startOllama()
            }

            BorderedButton {
                id: stopButton
                objectName: "stopServerButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: card.runner.statusAction === "stop"
                text: "Stop server"
                onClicked: card.runner.stopServer()
            }
        }
    }
}
