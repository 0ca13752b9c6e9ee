import QtQuick
import QtQuick.Layouts
import Ovri

// The workspace panel beside the chat: the files the model wrote, in a tree and tabs with a coloured viewer
// and the run console, or the site in a live preview; Run, export and close in its header, the state of the
// work in its footer. Its own state lives as long as it is shown.
Rectangle {
    id: panel

    required property QtObject chat

    // The panel's state, for the window that hosts it.
    readonly property alias workspace: panelState

    objectName: "codeWorkspacePanel"
    color: Theme.colors.backgroundSidebar

    WorkspacePanelModel {
        id: panelState
        objectName: "workspacePanelModel"
        chat: panel.chat
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: panel.border.width
        spacing: 0

        WorkspaceHeader {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 9
            Layout.bottomMargin: 9
            workspace: panelState
            onExportRequested: exportFlow.start()
            onCloseRequested: panel.chat.closeWorkspace()
        }

        SeparatorLine { Layout.fillWidth: true }

        WorkspaceEmptyState {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !panelState.hasFiles
        }

        Loader {
            readonly property bool showsPreview: panelState.mode === WorkspacePanelModel.Preview
                                                 && panelState.hasHtmlEntry

            // The preview is named by its address: the web engine behind it is loaded the first time a
            // preview is shown, not with the panel.
            function showBody() {
                if (showsPreview)
                    setSource("LivePreview.qml", {workspace: panelState})
                else
                    sourceComponent = codeBody
            }

            objectName: "workspaceMainArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: panelState.hasFiles
            active: panelState.hasFiles
            onShowsPreviewChanged: showBody()
            Component.onCompleted: showBody()
        }

        SeparatorLine {
            Layout.fillWidth: true
            visible: panelState.hasFiles
        }

        WorkspaceStatusBar {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 5
            Layout.bottomMargin: 5
            visible: panelState.hasFiles
            workspace: panelState
        }
    }

    Component {
        id: codeBody
        CodeBody { workspace: panelState }
    }

    ExportFlow {
        id: exportFlow
        workspace: panelState
    }
}
