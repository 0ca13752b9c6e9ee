import QtQuick
import QtQuick.Dialogs
import Ovri

// "Add a model" to llama.cpp or MLX: a Hugging Face repository typed in, or (llama.cpp) a model file
// chosen on this computer.
SettingsCard {
    id: card

    required property LocalRunnerPageModel runner
    // The runner's entry of LocalRunnersModel.
    required property var info
    // Why the typed model was not added; empty once the field changes.
    property string problem: ""

    Column {
        width: card.width
        padding: 16
        spacing: 10

        OvriText {
            text: "Add a model"
            font: AppFont.mono(14, Font.DemiBold)
        }

        OvriText {
            width: parent.width - 32
            text: card.info.addModelNote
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
                objectName: "addModelField"
                width: parent.width - add.width - 8
                placeholderText: card.info.addModelPlaceholder
                onTextChanged: card.problem = ""
            }

            AccentButton {
                id: add
                objectName: "addModelButton"
                anchors.verticalCenter: parent.verticalCenter
                text: "Add"
                enabled: field.text.replace(/^[ \t]+|[ \t]+$/g, "") !== ""
                onClicked: {
                    // A refused name stays in the field, with the reason under it.
                    const problem = card.runner.addRepository(field.text)
                    if (problem === "")
                        field.text = ""
                    card.problem = problem
                }
            }
        }

        OvriText {
            objectName: "addModelProblem"
            width: parent.width - 32
            visible: card.problem !== ""
            text: card.problem
            font: AppFont.sans(12)
            color: Theme.colors.destructive
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }

        BorderedButton {
            objectName: "chooseGGUFFileButton"
            visible: card.runner.backend === "llamaCpp"
            text: PlatformTerms.localized("Choose a .gguf file on this Mac…")
            icon.name: "folder"
            icon.width: 12
            spacing: 6
            onClicked: SystemDialogs.open(fileDialog)
        }
    }

    FileDialog {
        id: fileDialog
        title: "Pick a .gguf model file"
        fileMode: FileDialog.OpenFile
        onAccepted: card.runner.addFile(selectedFile)
    }
}
