import QtQuick
import Ovri

// "Download a model": a name from the Ollama library, Download (disabled while any pull runs) and the
// last pull's status line.
SettingsCard {
    id: card

    required property LocalRunnerPageModel runner

    Column {
        width: card.width
        padding: 16
        spacing: 10

        OvriText {
            text: "Download a model"
            font: AppFont.mono(14, Font.DemiBold)
        }

        OvriText {
            width: parent.width - 32
            text: card.runner.pullExplanation
            font: AppFont.sans(12)
            color: Theme.colors.textSecondary
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }

        Row {
            width: parent.width - 32
            spacing: 8

            RunnerTextField {
                id: field
                objectName: "pullNameField"
                width: parent.width - download.width - 8
                placeholderText: "llama3.2"
            }

            AccentButton {
                id: download
                objectName: "pullDownloadButton"
                anchors.verticalCenter: parent.verticalCenter
                text: card.runner.isPulling ? "Downloading…" : "Download"
                enabled: !card.runner.isPulling
                onClicked: {
                    const name = field.text
                    field.text = ""
                    card.runner.pull(name)
                }
            }
        }

        OvriText {
            objectName: "pullStatusLine"
            width: parent.width - 32
            visible: card.runner.pullStatus !== ""
            text: card.runner.pullStatus
            font: AppFont.mono(12)
            color: Theme.colors.textSecondary
        }
    }
}
