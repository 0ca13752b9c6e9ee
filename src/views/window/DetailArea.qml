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
        active: area.rootModel.page === "chat"
        sourceComponent: ChatScreen {
            chat: area.rootModel.chat
            isSidebarCollapsed: area.rootModel.sidebarCollapsed
            onExpandSidebar: area.rootModel.toggleSidebar()
            onOpenProviderSettings: pageId => area.rootModel.openSettings(pageId)
        }
    }
}
