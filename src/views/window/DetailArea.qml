import QtQuick
import Ovri

// The page of the current destination on `backgroundPrimary`; pages that are not part of the
// application yet show nothing.
Rectangle {
    id: area

    required property RootViewModel rootModel

    color: Theme.colors.backgroundPrimary

    Loader {
        anchors.fill: parent
        anchors.rightMargin: workspacePanel.active ? workspacePanel.width + 12 : 0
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

    // The open chat's workspace, floating at the right of the chat.
    Loader {
        id: workspacePanel
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.topMargin: 10
        anchors.bottomMargin: 9
        anchors.rightMargin: 9
        width: 440
        active: area.rootModel.page === "chat" && area.rootModel.chat.isWorkspaceOpen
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
