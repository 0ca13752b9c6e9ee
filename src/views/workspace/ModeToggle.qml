import QtQuick
import Ovri

// The two mode buttons, Code and Preview, on a capsule of `backgroundChip`; Preview needs an HTML file.
Capsule {
    id: toggle

    required property WorkspacePanelModel workspace

    implicitWidth: buttons.implicitWidth + 4
    implicitHeight: buttons.implicitHeight + 4
    color: Theme.colors.backgroundChip

    Row {
        id: buttons
        anchors.centerIn: parent
        spacing: 2

        ModeButton {
            objectName: "codeModeButton"
            text: "Code"
            isCurrent: toggle.workspace.mode === WorkspacePanelModel.Code
            onClicked: toggle.workspace.showMode(WorkspacePanelModel.Code)
        }

        ModeButton {
            objectName: "previewModeButton"
            text: "Preview"
            isCurrent: toggle.workspace.mode === WorkspacePanelModel.Preview
            enabled: toggle.workspace.hasHtmlEntry
            opacity: enabled ? 1 : 0.4
            toolTip: enabled ? "Open the site in a live preview" : "Preview needs an HTML file"
            onClicked: toggle.workspace.showMode(WorkspacePanelModel.Preview)
        }
    }
}
