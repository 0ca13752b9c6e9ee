import QtQuick
import QtQuick.Layouts
import Ovri

// The sheet that edits one model's nickname. The presenting page fills `nickname` and stores it in
// `saved`; Cancel, Escape and a click beside the sheet report `cancelled`. Return saves.
Sheet {
    id: sheet

    property string modelId
    property string nickname

    signal saved()
    signal cancelled()

    property bool answered: false

    function answer(save) {
        if (answered)
            return
        answered = true
        if (save)
            saved()
        else
            cancelled()
        close()
    }

    objectName: "modelNicknameEditorSheet"
    title: heading.text
    width: 360
    onClosed: answer(false)

    ColumnLayout {
        spacing: 16

        OvriText {
            id: heading
            text: "Edit Nickname"
            font: AppFont.mono(16, Font.DemiBold)
        }

        OvriText {
            objectName: "nicknameModelId"
            Layout.fillWidth: true
            text: sheet.modelId
            font: AppFont.mono(12)
            color: Theme.colors.textSecondary
        }

        OvriTextField {
            objectName: "nicknameField"
            label: heading
            Layout.fillWidth: true
            placeholderText: "Nickname"
            text: sheet.nickname
            focus: true
            onTextEdited: sheet.nickname = text
            Keys.onReturnPressed: sheet.answer(true)
            Keys.onEnterPressed: sheet.answer(true)
        }

        OvriText {
            text: "Leave blank to use the default name."
            font: AppFont.mono(11)
            color: Theme.colors.textTertiary
        }

        RowLayout {
            Layout.fillWidth: true

            BorderedButton {
                objectName: "nicknameCancelButton"
                text: "Cancel"
                onClicked: sheet.answer(false)
            }

            Item { Layout.fillWidth: true }

            AccentButton {
                objectName: "nicknameSaveButton"
                text: "Save"
                onClicked: sheet.answer(true)
            }
        }
    }
}
