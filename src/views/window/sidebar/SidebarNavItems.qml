import QtQuick
import Ovri

// The navigation rows at the top of the sidebar, 2 apart with 6 below: new chat, the projects page,
// search, the model library, model comparison and settings. Ctrl+N, Ctrl+P and Ctrl+K belong to their
// rows and so exist only while the sidebar does.
Column {
    id: items

    property string selection

    signal newChatRequested()
    signal destinationRequested(string key)
    signal searchRequested()
    signal settingsRequested()

    spacing: 2
    bottomPadding: 6 + 2

    SidebarNavRow {
        objectName: "newChatRow"
        width: items.width
        symbol: "square.and.pencil"
        title: "New Chat"
        trailing: PlatformTerms.localized("⌘N")
        shortcut: "N"
        onClicked: items.newChatRequested()
    }
    SidebarNavRow {
        objectName: "projectsRow"
        width: items.width
        symbol: "folder.badge.plus"
        title: "New Projects"
        trailing: PlatformTerms.localized("⌘P")
        shortcut: "P"
        isSelected: items.selection === "feature:Projects"
        onClicked: items.destinationRequested("feature:Projects")
    }
    SidebarNavRow {
        objectName: "searchRow"
        width: items.width
        symbol: "magnifyingglass"
        title: "Search"
        trailing: PlatformTerms.localized("⌘K")
        shortcut: "K"
        onClicked: items.searchRequested()
    }
    SidebarNavRow {
        objectName: "modelsRow"
        width: items.width
        symbol: "cube"
        title: "Models"
        isSelected: items.selection === "feature:Models"
        onClicked: items.destinationRequested("feature:Models")
    }
    SidebarNavRow {
        objectName: "compareRow"
        width: items.width
        symbol: "rectangle.split.2x1"
        title: "Compare Models"
        isSelected: items.selection === "compare"
        onClicked: items.destinationRequested("compare")
    }
    SidebarNavRow {
        objectName: "settingsRow"
        width: items.width
        symbol: "gearshape"
        title: "Settings"
        onClicked: items.settingsRequested()
    }
}
