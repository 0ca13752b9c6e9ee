import QtQuick
import Ovri

// The page of the current destination on `backgroundPrimary`; pages that are not part of the
// application yet show nothing.
Rectangle {
    id: area

    required property RootViewModel rootModel

    // How far the workspace panel has come in from the trailing edge, 0 (out) to 1 (in): it slides in
    // over 0.25 s and out over 0.2 s, ease-out, while the chat narrows or widens with it.
    property real workspaceReveal: area.rootModel.chat.isWorkspaceOpen ? 1 : 0

    Behavior on workspaceReveal {
        NumberAnimation {
            duration: area.rootModel.chat.isWorkspaceOpen ? 250 : 200
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
        }
    }

    color: Theme.colors.backgroundPrimary
    // The keys go back to the page's first control when the control that had them is gone.
    KeysHome.here: true

    Loader {
        anchors.fill: parent
        anchors.rightMargin: workspacePanel.active ? area.workspaceReveal * (workspacePanel.width + 12) : 0
        active: area.rootModel.page === "chat"
        sourceComponent: ChatScreen {
            chat: area.rootModel.chat
            isSidebarCollapsed: area.rootModel.sidebarCollapsed
            onExpandSidebar: area.rootModel.toggleSidebar()
            onOpenProviderSettings: pageId => area.rootModel.openSettings(pageId)
            onOpenWorkspaceRequested: path => area.rootModel.openWorkspace(path)
        }
    }

    Loader {
        anchors.fill: parent
        active: area.rootModel.page === "projects"
        sourceComponent: ProjectsView {
            viewModel: area.rootModel.chat
            onOpenProjectRequested: id => area.rootModel.selection = "project:" + id
            onNewProjectRequested: area.rootModel.showingNewProjectDialog = true
            onRenameRequested: id => area.rootModel.requestProjectRename(id)
            onDeleteRequested: id => area.rootModel.requestProjectDeletion(id)
        }
    }

    Loader {
        anchors.fill: parent
        active: area.rootModel.page === "project"
        sourceComponent: ProjectDetailScreen {
            viewModel: area.rootModel.chat
            projectId: area.rootModel.pageProjectId
            projectName: area.rootModel.pageProjectName
            onBackRequested: area.rootModel.selection = "feature:Projects"
            onOpenChatRequested: area.rootModel.selection = "chat"
            onRenameRequested: id => area.rootModel.requestProjectRename(id)
            onDeleteRequested: id => area.rootModel.requestProjectDeletion(id)
        }
    }

    Loader {
        anchors.fill: parent
        active: area.rootModel.page === "models"
        sourceComponent: ModelLibraryView {
            onStartChatRequested: modelId => area.rootModel.startChatWithModel(modelId)
            onOpenPageRequested: url => OvriDesktopApp.openModelPage(url)
        }
    }

    Loader {
        anchors.fill: parent
        active: area.rootModel.page === "compare"
        sourceComponent: ModelCompareView {}
    }

    // The open chat's workspace, floating at the right of the chat; it stays while it slides out.
    Loader {
        id: workspacePanel
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.topMargin: 10
        anchors.bottomMargin: 9
        // Out of sight past the trailing edge, shadow included, while hidden.
        anchors.rightMargin: 9 - (1 - area.workspaceReveal) * (width + 9 + 24)
        width: 440
        active: area.rootModel.page === "chat" && (area.rootModel.chat.isWorkspaceOpen || area.workspaceReveal > 0)
        sourceComponent: CodeWorkspacePanel {
            chat: area.rootModel.chat
            radius: 16
            border.width: 1
            border.color: Theme.colors.borderSubtle

            CardShadow {
                cornerRadius: 16
                blur: 12
                offsetY: 4
                color: Qt.rgba(0, 0, 0, 0.18)
            }
        }
    }
}
