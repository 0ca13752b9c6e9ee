import QtQuick
import QtQuick.Controls.Basic
import Ovri

// One instruction sent in front of every request, edited as a draft and stored by Save or Clear.
SettingsPageFrame {
    id: page

    title: "Custom Instructions"
    description: "An optional instruction sent with every new message, in every chat — how you'd like the model to "
                 + "respond, tone, format, anything. Leave this empty and nothing extra is sent at all."

    CustomInstructionsSettingsModel { id: model }

    SettingsCard {
        width: parent.width

        Column {
            x: 18
            width: parent.width - 36
            topPadding: 18
            bottomPadding: 18
            spacing: 10

            ScrollView {
                width: parent.width
                height: 160

                TextArea {
                    id: editor
                    objectName: "instructionsEditor"
                    text: model.draft
                    onTextChanged: model.draft = text
                    font: AppFont.sans(13)
                    color: Theme.colors.textPrimary
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    selectByMouse: true
                    background: null
                    leftPadding: 5
                    topPadding: 8
                    Accessible.name: "Custom instructions"

                    OvriText {
                        x: 5
                        y: 8
                        width: parent.width - 10
                        visible: editor.length === 0 && editor.preeditText === ""
                        text: "e.g. \"Keep responses concise. Prefer bullet points over long paragraphs.\""
                        font: AppFont.sans(13)
                        color: Theme.colors.textTertiary
                        wrapMode: Text.Wrap
                        elide: Text.ElideNone
                        Accessible.ignored: true
                    }
                }
            }

            Item {
                width: parent.width
                height: saveButton.height

                OvriText {
                    objectName: "savedLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Saved"
                    font: AppFont.mono(12, Font.Medium)
                    color: Theme.colors.textTertiary
                    opacity: model.saved ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
                }

                Row {
                    anchors.right: parent.right
                    spacing: 10

                    PressableButton {
                        objectName: "clearInstructionsButton"
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Clear"
                        enabled: model.canClear
                        opacity: enabled ? 1 : 0.5
                        contentItem: OvriText {
                            text: "Clear"
                            font: AppFont.mono(12, Font.Medium)
                            color: Theme.colors.textSecondary
                        }
                        onClicked: model.clear()
                    }

                    AccentCapsuleButton {
                        id: saveButton
                        objectName: "saveInstructionsButton"
                        text: "Save"
                        horizontalPadding: 16
                        enabled: model.hasUnsavedChanges
                        onClicked: {
                            model.save()
                            editor.focus = false
                        }
                    }
                }
            }
        }
    }
}
