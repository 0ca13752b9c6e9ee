import QtQuick
import QtQuick.Layouts
import Ovri

// "Advanced settings" of the editor: a disclosure opening a panel with a hint, the server address (for
// brands with a known one; edits here fetch nothing) and the request format with its description.
ColumnLayout {
    id: section

    required property CustomProviderEditorModel editor
    property bool showAdvanced: false

    spacing: 12

    PressableButton {
        id: disclosure
        objectName: "advancedSettingsButton"
        text: "Advanced settings"
        focusRingRadius: 4
        Accessible.role: Accessible.CheckBox
        Accessible.checked: section.showAdvanced
        onClicked: section.showAdvanced = !section.showAdvanced
        contentItem: Row {
            spacing: 5

            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                symbol: "chevron.right"
                size: 9
                color: Theme.colors.textSecondary
                rotation: section.showAdvanced ? 90 : 0
                Behavior on rotation { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
            }

            OvriText {
                text: disclosure.text
                font: AppFont.mono(12, Font.Medium)
                color: Theme.colors.textSecondary
            }
        }
    }

    Rectangle {
        objectName: "advancedPanel"
        Layout.fillWidth: true
        visible: section.showAdvanced
        implicitHeight: panel.implicitHeight + 24
        radius: 10
        color: Theme.colors.backgroundSubtle

        ColumnLayout {
            id: panel
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 14

            EditorCaption {
                Layout.fillWidth: true
                text: section.editor.advancedHint
            }

            ColumnLayout {
                Layout.fillWidth: true
                visible: section.editor.hasKnownBaseURL
                spacing: 6

                EditorFieldLabel {
                    id: advancedAddressLabel
                    text: "Server address (base URL)"
                }

                OvriTextField {
                    objectName: "advancedServerAddressField"
                    label: advancedAddressLabel
                    Layout.fillWidth: true
                    font: AppFont.mono(13)
                    placeholderText: section.editor.baseURLPlaceholder
                    text: section.editor.baseURL
                    onTextEdited: section.editor.baseURL = text
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6

                EditorFieldLabel { text: "Request format" }

                RequestFormatPicker {
                    objectName: "requestFormatPicker"
                    Layout.fillWidth: true
                    rows: section.editor.formatRows
                    selection: section.editor.format
                    onPicked: format => section.editor.format = format
                }

                EditorCaption {
                    objectName: "formatDescription"
                    Layout.fillWidth: true
                    text: section.editor.formatDescription
                }
            }
        }
    }
}
