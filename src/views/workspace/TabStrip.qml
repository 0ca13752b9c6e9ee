import QtQuick
import Ovri

// One tab per workspace file, in workspace order, scrolling sideways on `backgroundCodeHeader`; the selected
// tab (the file being written, while a reply writes) is scrolled into view.
Rectangle {
    id: strip

    required property WorkspacePanelModel workspace

    implicitHeight: 30
    color: Theme.colors.backgroundCodeHeader

    readonly property int selectedIndex: workspace.selectedTabIndex

    function showSelected() {
        if (selectedIndex >= 0)
            tabs.positionViewAtIndex(selectedIndex, ListView.Contain)
    }
    onSelectedIndexChanged: showSelected()
    Component.onCompleted: Qt.callLater(showSelected)

    ListView {
        id: tabs
        objectName: "tabStrip"
        anchors.fill: parent
        orientation: ListView.Horizontal
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: strip.workspace.tabRows

        delegate: WorkspaceTab {
            onClicked: strip.workspace.selectFile(path)
        }
    }
}
