import QtQuick
import QtQuick.Layouts
import Ovri

// The editor's optional name and its API key, each with its caption.
ColumnLayout {
    id: sections

    required property CustomProviderEditorModel editor

    spacing: 16

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6

        EditorFieldLabel {
            id: nameLabel
            text: "Name (optional)"
        }

        OvriTextField {
            objectName: "connectionNameField"
            label: nameLabel
            Layout.fillWidth: true
            font: AppFont.mono(13)
            placeholderText: sections.editor.companyName
            text: sections.editor.customName
            onTextEdited: sections.editor.customName = text
        }

        EditorCaption {
            Layout.fillWidth: true
            text: sections.editor.nameCaption
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6

        EditorFieldLabel {
            id: keyLabel
            text: "API key"
        }

        OvriTextField {
            objectName: "editorKeyField"
            label: keyLabel
            Layout.fillWidth: true
            font: AppFont.mono(13)
            echoMode: TextInput.Password
            placeholderText: sections.editor.keyPlaceholder
            text: sections.editor.apiKey
            onTextEdited: sections.editor.apiKey = text
        }

        EditorCaption {
            Layout.fillWidth: true
            text: sections.editor.keyCaption
        }
    }
}
