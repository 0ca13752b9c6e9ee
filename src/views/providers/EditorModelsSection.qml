import QtQuick
import QtQuick.Layouts
import Ovri

// The editor's model list: Fetch, the box of ids, the line telling how the last fetch went, and the caption.
ColumnLayout {
    id: section

    required property CustomProviderEditorModel editor
    readonly property bool fetching: editor.fetchStatus === CustomProviderEditorModel.Fetching

    spacing: 6

    RowLayout {
        Layout.fillWidth: true

        EditorFieldLabel {
            id: modelsLabel
            text: "Models"
        }

        Item { Layout.fillWidth: true }

        PressableButton {
            id: fetchButton
            objectName: "fetchModelsButton"
            text: "Fetch"
            toolTip: "Fetch the list of models this key can access"
            enabled: section.editor.canFetch
            opacity: enabled ? 1 : 0.4
            focusRingRadius: 4
            onClicked: section.editor.fetchNow()
            contentItem: Row {
                spacing: 4

                OvriSpinner {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: section.fetching
                    running: visible
                    size: 10
                }

                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !section.fetching
                    symbol: "arrow.clockwise"
                    size: 10
                    color: Theme.colors.textSecondary
                }

                OvriText {
                    text: fetchButton.text
                    font: AppFont.mono(11, Font.Medium)
                    color: Theme.colors.textSecondary
                }
            }
        }
    }

    ModelIDsBox {
        objectName: "modelIDsBox"
        label: modelsLabel
        Layout.fillWidth: true
        Layout.preferredHeight: 70
        text: section.editor.modelIDsText
        placeholder: section.editor.modelPlaceholder
        onEdited: text => section.editor.modelIDsText = text
    }

    RowLayout {
        Layout.fillWidth: true
        visible: section.editor.fetchStatus !== CustomProviderEditorModel.Idle
        spacing: 5

        OvriSpinner {
            Layout.alignment: Qt.AlignVCenter
            visible: section.fetching
            running: visible
            size: 11
        }

        SymbolIcon {
            Layout.alignment: section.editor.fetchStatus === CustomProviderEditorModel.Failed ? Qt.AlignTop : Qt.AlignVCenter
            visible: !section.fetching
            symbol: section.editor.fetchStatus === CustomProviderEditorModel.Failed ? "exclamationmark.triangle.fill"
                                                                                  : "checkmark.circle.fill"
            size: 11
            color: Theme.colors.textTertiary
        }

        OvriText {
            objectName: "fetchStatusText"
            Layout.fillWidth: true
            text: section.editor.statusText
            font: AppFont.mono(11)
            color: Theme.colors.textTertiary
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }
    }

    EditorCaption {
        Layout.fillWidth: true
        text: section.editor.modelsCaption
    }
}
