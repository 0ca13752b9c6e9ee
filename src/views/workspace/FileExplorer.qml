import QtQuick
import QtQuick.Controls.Basic
import Ovri

// The explorer column: "EXPLORER" over the folder tree of the workspace. A folder row collapses or expands
// the folder; a file row selects the file.
ListView {
    id: explorer

    required property WorkspacePanelModel workspace

    objectName: "fileExplorer"
    clip: true
    spacing: 1
    leftMargin: 6
    rightMargin: 6
    bottomMargin: 8
    boundsBehavior: Flickable.StopAtBounds
    model: workspace.treeRows
    ScrollBar.vertical: ScrollBar {}

    header: OvriText {
        width: ListView.view.width - 12
        leftPadding: 8
        rightPadding: 8
        topPadding: 8
        bottomPadding: 6
        text: "EXPLORER"
        font: AppFont.system(10, Font.DemiBold)
        color: Theme.colors.textTertiary
    }

    delegate: TreeRowButton {
        width: ListView.view.width - 12
        onClicked: isFolder ? explorer.workspace.toggleFolder(path) : explorer.workspace.selectFile(path)
    }
}
