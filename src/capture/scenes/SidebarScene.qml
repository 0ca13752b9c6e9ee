import QtQuick
import Ovri

// The sidebar in its floating panel, with the research project unfolded and the chats of many days.
Rectangle {
    implicitHeight: 1100
    color: Theme.colors.backgroundSidebar

    Sidebar {
        id: sidebar
        anchors.fill: parent
        Component.onCompleted: toggleExpanded("0C3E5D2A-7B14-4F6E-9A21-5D8C3B7E1F40")
    }
}
