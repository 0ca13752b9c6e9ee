import QtQuick
import QtQuick.Controls.Basic as Basic
import Ovri

// The left column of the main window: a header with the control that hides it, the navigation rows with
// their shortcuts, then one list of the pinned chats, the projects (each folding its chats in and out)
// and the history under its date titles. It draws no background of its own. It opens chats and pins
// them through the chat view model and tells the window everything else; its only state is which
// projects are unfolded, so it starts with all folded each time it is made.
Item {
    id: view

    // The chat view model whose chats and projects are listed.
    property var viewModel: ChatViewModel
    // The destination the window shows, as its key: "chat", "feature:Projects", "feature:Models",
    // "project:<id>" or "compare".
    property string selection: "chat"

    signal collapseRequested()
    signal newChatRequested()
    // The window should show this destination (a key as for `selection`).
    signal destinationRequested(string key)
    signal searchRequested()
    signal settingsRequested()
    signal renameRequested(string conversationId, string title)
    signal deleteRequested(string conversationId, string title)
    signal deleteAllRequested()
    signal newProjectRequested()
    signal renameProjectRequested(string projectId, string name)
    signal deleteProjectRequested(string projectId, string name)

    function openChat(conversationId) {
        viewModel.selectConversation(conversationId)
        destinationRequested("chat")
    }

    // Folding a project animates the chat rows it brings or takes away; other changes of the list do not.
    function toggleExpanded(projectId) {
        folding.restart()
        entries.toggleExpanded(projectId)
    }

    Timer {
        id: folding
        interval: 150
    }

    Item {
        id: header
        width: parent.width
        height: 50

        SidebarIconButton {
            objectName: "closeSidebarButton"
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            systemName: "sidebar.left"
            help: "Close sidebar"
            onClicked: view.collapseRequested()
        }
    }

    ListView {
        id: list
        objectName: "sidebarList"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        leftMargin: 8
        rightMargin: 8
        bottomMargin: 12
        spacing: 2
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: 400
        model: SidebarListModel {
            id: entries
            viewModel: view.viewModel
        }

        header: SidebarNavItems {
            width: list.width - list.leftMargin - list.rightMargin
            selection: view.selection
            onNewChatRequested: view.newChatRequested()
            onDestinationRequested: (key) => view.destinationRequested(key)
            onSearchRequested: view.searchRequested()
            onSettingsRequested: view.settingsRequested()
        }

        delegate: SidebarEntryView {
            width: list.width - list.leftMargin - list.rightMargin
            sidebar: view
        }

        add: Transition {
            enabled: folding.running
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150; easing.type: Easing.BezierSpline; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
        }
        remove: Transition {
            enabled: folding.running
            NumberAnimation { property: "opacity"; to: 0; duration: 150; easing.type: Easing.BezierSpline; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
        }
        displaced: Transition {
            enabled: folding.running
            NumberAnimation { property: "y"; duration: 150; easing.type: Easing.BezierSpline; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
        }

        Basic.ScrollBar.vertical: Basic.ScrollBar {}
    }

    ListTabOrder {
        list: list
    }

    ScrollsFocusIntoView {
        flickable: list
    }
}
