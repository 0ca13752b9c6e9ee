import QtQuick
import Ovri

// One tab per workspace file, in workspace order, scrolling sideways on `backgroundCodeHeader`.
Rectangle {
    id: strip

    required property WorkspacePanelModel workspace

    implicitHeight: 30
    color: Theme.colors.backgroundCodeHeader

    ListView {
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
