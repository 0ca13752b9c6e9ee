import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Ovri

// The sheet that adds a custom provider connection or edits one (`existingId`): company, name, key,
// models (fetched while the user types), server address and request format. It closes after a save and
// on Cancel; `wantsTavo`, when `offersTavo`, asks the owner to show the Tavo service instead.
Sheet {
    id: sheet

    property alias existingId: editor.existingId
    property bool offersTavo: false
    property alias showAdvanced: advancedSection.showAdvanced
    readonly property CustomProviderEditorModel editor: CustomProviderEditorModel { id: editor }

    signal wantsTavo()

    objectName: "customProviderEditorSheet"
    title: editor.title
    width: 440
    closePolicy: T.Popup.CloseOnEscape

    function trySave() {
        if (editor.canSave && editor.save())
            close()
    }

    ColumnLayout {
        spacing: 16
        Keys.onReturnPressed: sheet.trySave()
        Keys.onEnterPressed: sheet.trySave()

        EditorHeaderSection {
            Layout.fillWidth: true
            editor: sheet.editor
            offersTavo: sheet.offersTavo
            onWantsTavo: sheet.wantsTavo()
        }

        EditorProviderSection {
            Layout.fillWidth: true
            editor: sheet.editor
        }

        EditorNameAndKeySections {
            Layout.fillWidth: true
            editor: sheet.editor
        }

        EditorModelsSection {
            Layout.fillWidth: true
            editor: sheet.editor
        }

        ColumnLayout {
            Layout.fillWidth: true
            visible: !sheet.editor.hasKnownBaseURL
            spacing: 6

            EditorFieldLabel {
                id: mainAddressLabel
                text: "Server address"
            }

            OvriTextField {
                objectName: "mainServerAddressField"
                label: mainAddressLabel
                Layout.fillWidth: true
                font: AppFont.mono(13)
                placeholderText: sheet.editor.baseURLPlaceholder
                text: sheet.editor.baseURL
                onTextEdited: sheet.editor.editMainBaseURL(text)
            }

            EditorCaption {
                Layout.fillWidth: true
                text: sheet.editor.serverAddressCaption
            }
        }

        EditorAdvancedSection {
            id: advancedSection
            Layout.fillWidth: true
            editor: sheet.editor
        }

        OvriText {
            objectName: "editorErrorMessage"
            Layout.fillWidth: true
            visible: sheet.editor.errorMessage !== undefined
            text: sheet.editor.errorMessage ?? ""
            font: AppFont.mono(12)
            color: Theme.colors.destructive
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }

        RowLayout {
            Layout.fillWidth: true

            BorderedButton {
                objectName: "editorCancelButton"
                text: "Cancel"
                onClicked: sheet.close()
            }

            Item { Layout.fillWidth: true }

            AccentButton {
                objectName: "editorSaveButton"
                text: "Save"
                enabled: sheet.editor.canSave
                onClicked: sheet.trySave()
            }
        }
    }
}
