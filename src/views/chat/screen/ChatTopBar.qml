import QtQuick
import QtQuick.Layouts
import Ovri

// The chat screen's top bar: the sidebar button while the sidebar is hidden, the model picker, the context
// badge, and at the right edge the workspace and share buttons.
Item {
    id: bar

    required property QtObject chat
    property bool isSidebarCollapsed: false
    property bool hasMessages: false

    signal expandSidebar()
    signal openProviderSettings(string pageId)
    signal shareRequested()
    // The workspace at no particular file.
    signal openWorkspaceRequested()

    objectName: "chatTopBar"
    implicitHeight: 50

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 8

        Item {
            visible: bar.isSidebarCollapsed
            Layout.preferredWidth: 80
        }
        TopBarIconButton {
            objectName: "showSidebarButton"
            visible: bar.isSidebarCollapsed
            systemName: "sidebar.left"
            toolTip: "Show sidebar"
            Accessible.name: "Show sidebar"
            onClicked: bar.expandSidebar()
        }
        ModelPickerButton {
            onOpenProviderSettings: id => bar.openProviderSettings(id)
        }
        Loader {
            active: bar.hasMessages
            visible: active && item.visible
            sourceComponent: ContextUsageBadge {
                usedTokens: bar.chat.estimatedUsedTokens
                limitTokens: bar.chat.contextLimitTokens
            }
        }
        Item {
            Layout.fillWidth: true
        }
        TopBarIconButton {
            objectName: "workspaceButton"
            visible: bar.chat.workspaceFiles.length > 0
            systemName: "chevron.left.forwardslash.chevron.right"
            Accessible.name: bar.chat.isWorkspaceOpen ? "Close workspace" : "Open workspace"
            onClicked: bar.chat.isWorkspaceOpen ? bar.chat.closeWorkspace() : bar.openWorkspaceRequested()
        }
        TopBarIconButton {
            objectName: "shareButton"
            visible: bar.hasMessages
            systemName: "square.and.arrow.up"
            Accessible.name: "Share chat"
            onClicked: bar.shareRequested()
        }
    }
}
