import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Ovri

// The sheet that adds an image connection, or edits or removes one (`existingId`): the format, name, base
// address, key (cloud APIs only) and model ids. It closes after a save, on Cancel and after Remove; a save
// the store refuses shows its error above the buttons and keeps everything typed.
Sheet {
    id: sheet

    property alias existingId: editor.existingId
    readonly property ImageProviderEditorModel editor: ImageProviderEditorModel { id: editor }

    objectName: "imageProviderEditorSheet"
    title: editor.title
    width: 460
    closePolicy: T.Popup.CloseOnEscape

    ColumnLayout {
        spacing: 16

        OvriText {
            objectName: "imageEditorTitle"
            text: sheet.editor.title
            font: AppFont.mono(16, Font.Bold)
        }

        SegmentedControl {
            objectName: "imageFormatPicker"
            Layout.fillWidth: true
            rows: sheet.editor.formatRows.map(row => ({ value: row.format, text: row.text }))
            selection: sheet.editor.format
            onPicked: value => sheet.editor.format = value
        }

        OvriText {
            objectName: "imageFormatNote"
            Layout.fillWidth: true
            text: sheet.editor.formatNote
            font: AppFont.sans(11)
            color: Theme.colors.textTertiary
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }

        LabelledField {
            Layout.fillWidth: true
            label: "Name"
            fieldObjectName: "imageNameField"
            text: sheet.editor.displayName
            placeholderText: sheet.editor.namePlaceholder
            onEdited: text => sheet.editor.displayName = text
        }

        LabelledField {
            Layout.fillWidth: true
            label: "Base URL"
            fieldObjectName: "imageBaseURLField"
            text: sheet.editor.baseURL
            placeholderText: sheet.editor.baseURLPlaceholder
            onEdited: text => sheet.editor.baseURL = text
        }

        ColumnLayout {
            Layout.fillWidth: true
            visible: sheet.editor.showsKey
            spacing: 4

            LabelledField {
                Layout.fillWidth: true
                label: "API Key"
                fieldObjectName: "imageKeyField"
                echoMode: TextInput.Password
                text: sheet.editor.apiKeyInput
                placeholderText: "Paste your API key"
                onEdited: text => sheet.editor.apiKeyInput = text
            }

            Row {
                objectName: "imageKeySavedLine"
                visible: sheet.editor.isEditing && sheet.editor.keySaved
                spacing: 5

                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "lock.fill"
                    size: 10
                    color: Theme.colors.textTertiary
                }

                OvriText {
                    text: "API key saved on this device"
                    font: AppFont.mono(11)
                    color: Theme.colors.textTertiary
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            LabelledField {
                Layout.fillWidth: true
                label: sheet.editor.modelLabel
                fieldObjectName: "imageModelsField"
                text: sheet.editor.modelIDsText
                placeholderText: sheet.editor.modelPlaceholder
                onEdited: text => sheet.editor.modelIDsText = text
            }

            OvriText {
                objectName: "imageModelNote"
                Layout.fillWidth: true
                visible: sheet.editor.modelNote !== ""
                text: sheet.editor.modelNote
                font: AppFont.sans(10)
                color: Theme.colors.textTertiary
                wrapMode: Text.Wrap
                elide: Text.ElideNone
            }
        }

        OvriText {
            objectName: "imageEditorError"
            Layout.fillWidth: true
            visible: sheet.editor.saveError !== undefined
            text: sheet.editor.saveError ?? ""
            font: AppFont.mono(11)
            color: Theme.colors.destructive
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            TextButton {
                objectName: "imageEditorRemoveButton"
                visible: sheet.editor.isEditing
                text: "Remove"
                font: AppFont.mono(12, Font.Medium)
                textColor: Theme.colors.destructive
                onClicked: {
                    sheet.editor.remove()
                    sheet.close()
                }
            }

            Item { Layout.fillWidth: true }

            TextButton {
                objectName: "imageEditorCancelButton"
                text: "Cancel"
                onClicked: sheet.close()
            }

            AccentButton {
                objectName: "imageEditorSaveButton"
                text: sheet.editor.saveTitle
                enabled: sheet.editor.canSave
                onClicked: {
                    if (sheet.editor.save())
                        sheet.close()
                }
            }
        }
    }
}
