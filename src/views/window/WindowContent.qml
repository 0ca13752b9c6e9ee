import QtQuick
import Ovri

// The root view's layers, back to front: the detail area (beside the sidebar panel), the overlays, the
// notice about stored data and that of a dialog that could not open. Ctrl+\ shows or hides the sidebar
// from anywhere in the window.
Item {
    id: content

    readonly property RootViewModel rootModel: RootViewModel {}

    Shortcut {
        sequence: "Ctrl+\\"
        context: Qt.WindowShortcut
        enabled: content.enabled
        onActivated: content.rootModel.toggleSidebar()
    }

    // The sidebar in its floating panel, 240 wide, sliding in from and out to the left edge; it is not
    // built while hidden, so its shortcuts go with it.
    Loader {
        id: sidebarPanel
        readonly property real occupiedWidth: 9 + 240 + 6
        x: content.rootModel.sidebarCollapsed ? -occupiedWidth : 9
        y: 10
        width: 240
        height: parent.height - 10 - 9
        active: !content.rootModel.sidebarCollapsed || x > -occupiedWidth
        Behavior on x { NumberAnimation { duration: 200 } }

        sourceComponent: Rectangle {
            radius: 16
            color: Theme.colors.backgroundSidebar
            border.width: 1
            border.color: Theme.colors.borderSubtle

            CardShadow {
                cornerRadius: 16
                blur: 12
                offsetY: 4
                color: Qt.rgba(0, 0, 0, 0.18)
            }

            Sidebar {
                anchors.fill: parent
                viewModel: content.rootModel.chat
                selection: content.rootModel.selection
                onCollapseRequested: content.rootModel.toggleSidebar()
                onNewChatRequested: content.rootModel.newChat()
                onDestinationRequested: key => content.rootModel.selection = key
                onSearchRequested: content.rootModel.showingSearchPalette = true
                onSettingsRequested: content.rootModel.showingSettings = true
                onRenameRequested: id => content.rootModel.requestConversationRename(id)
                onDeleteRequested: id => content.rootModel.requestConversationDeletion(id)
                onDeleteAllRequested: content.rootModel.showingDeleteAllChats = true
                onNewProjectRequested: content.rootModel.showingNewProjectDialog = true
                onRenameProjectRequested: id => content.rootModel.requestProjectRename(id)
                onDeleteProjectRequested: id => content.rootModel.requestProjectDeletion(id)
            }
        }
    }

    DetailArea {
        x: sidebarPanel.x + sidebarPanel.occupiedWidth
        width: parent.width - x
        height: parent.height
        rootModel: content.rootModel
    }

    OverlayStack {
        anchors.fill: parent
        rootModel: content.rootModel
    }

    StoredDataNotice {
        anchors {
            left: parent.left
            right: parent.right
            bottom: parent.bottom
            margins: 16
        }
    }

    UnopenedDialogNotice {}
}
