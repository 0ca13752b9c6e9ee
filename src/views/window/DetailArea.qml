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
        }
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
