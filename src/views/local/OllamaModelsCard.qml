import QtQuick
import Ovri

// "Your models": Ollama's models, with a refresh button that starts our own Ollama when it does not answer.
SettingsCard {
    id: card

    required property LocalRunnerPageModel runner

    signal deleteRequested(string recordId)

    Item {
        width: card.width
        height: 28 + 28

        OvriText {
            x: 16
            anchors.verticalCenter: refresh.verticalCenter
            text: "Your models"
            font: AppFont.mono(14, Font.DemiBold)
        }

        PressableButton {
            id: refresh
            objectName: "refreshOllamaModels"
            x: card.width - 16 - width
            y: 16
            width: 28
            height: 28
            text: "Refresh"
            toolTip: text
            focusRingRadius: 6
            onClicked: card.runner.startOllama()
            background: Rectangle {
                radius: 6
                color: Theme.colors.backgroundInput
            }
            contentItem: Item {
                SymbolIcon {
                    anchors.centerIn: parent
                    symbol: "arrow.clockwise"
                    size: 13
                    color: Theme.colors.textSecondary
                }
            }
        }
    }

    RunnerModelRows {
        objectName: "ollamaModelRows"
        width: card.width
        models: card.runner.models
        emptyText: card.runner.emptyModelsText
        onDeleteRequested: id => card.deleteRequested(id)
    }
}
