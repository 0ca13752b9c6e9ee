import QtQuick
import QtQuick.Layouts
import Ovri

// The editor's title, its subtitle and, for a new connection from the settings window, the way to the
// Tavo service.
ColumnLayout {
    id: section

    required property CustomProviderEditorModel editor
    property bool offersTavo: false

    signal wantsTavo()

    spacing: 4

    OvriText {
        objectName: "editorTitle"
        text: section.editor.title
        font: AppFont.mono(16, Font.DemiBold)
    }

    OvriText {
        Layout.fillWidth: true
        text: "Pick the company and paste your key — Ovri fetches the models you have access to automatically."
        font: AppFont.sans(12)
        color: Theme.colors.textSecondary
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }

    PressableButton {
        id: tavoLink
        objectName: "tavoLinkButton"
        Layout.topMargin: 2
        visible: section.offersTavo
        text: "Looking for Tavo's free hosted models instead?"
        focusRingRadius: 4
        onClicked: section.wantsTavo()
        contentItem: OvriText {
            text: tavoLink.text
            font: AppFont.mono(11, Font.Medium)
            color: Theme.colors.link
        }
    }
}
