import QtQuick
import Ovri

// One line of the sidebar's list below the navigation rows, drawn by its kind: a section title, a chat,
// a project, or the "No chats yet" line of an unfolded project.
Item {
    id: entry

    required property string entryId
    required property string kind
    required property string title
    required property string trailing
    required property bool spacedFromAbove
    required property bool hasUnread
    required property bool isPinned
    required property bool showsPinOption
    required property bool isInProject
    required property bool isExpanded

    // The sidebar that lists this line: what it shows and whom it tells.
    required property Item sidebar

    implicitHeight: loader.item ? loader.item.implicitHeight : 0

    Loader {
        id: loader
        width: parent.width
        sourceComponent: entry.kind === "section" ? sectionTitle
                       : entry.kind === "chat" ? chatRow
                       : entry.kind === "project" ? projectRow
                       : noChats
    }

    Component {
        id: sectionTitle

        SidebarSectionTitle {
            title: entry.title
            trailing: entry.trailing
            spacedFromAbove: entry.spacedFromAbove
            onNewProjectRequested: entry.sidebar.newProjectRequested()
            onDeleteAllRequested: entry.sidebar.deleteAllRequested()
        }
    }

    Component {
        id: chatRow

        Item {
            implicitHeight: row.implicitHeight

            ConversationRow {
                id: row
                objectName: "conversationRow"
                x: entry.isInProject ? 20 : 0
                width: parent.width - x
                title: entry.title
                hasUnread: entry.hasUnread
                isPinned: entry.isPinned
                showsPinOption: entry.showsPinOption
                isSelected: entry.sidebar.viewModel && entry.sidebar.viewModel.currentConversationId === entry.entryId
                onClicked: entry.sidebar.openChat(entry.entryId)
                onTogglePinRequested: entry.sidebar.viewModel.togglePinned(entry.entryId)
                onRenameRequested: entry.sidebar.renameRequested(entry.entryId, entry.title)
                onDeleteRequested: entry.sidebar.deleteRequested(entry.entryId, entry.title)
            }
        }
    }

    Component {
        id: projectRow

        ProjectRow {
            objectName: "projectRow"
            name: entry.title
            isExpanded: entry.isExpanded
            onClicked: entry.sidebar.toggleExpanded(entry.entryId)
            onRenameRequested: entry.sidebar.renameProjectRequested(entry.entryId, entry.title)
            onDeleteRequested: entry.sidebar.deleteProjectRequested(entry.entryId, entry.title)
        }
    }

    Component {
        id: noChats

        Item {
            implicitHeight: 5 + text.implicitHeight + 5

            OvriText {
                id: text
                objectName: "noChatsText"
                x: 38
                y: 5
                width: parent.width - x
                text: entry.title
                font: AppFont.mono(12)
                color: Theme.colors.textTertiary
            }
        }
    }
}
