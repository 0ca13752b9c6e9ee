import QtQuick
import QtQuick.Layouts
import Ovri

// The tabs over the code viewer, and the run console under it while it is shown.
Rectangle {
    id: column

    required property WorkspacePanelModel workspace

    color: Theme.colors.backgroundCode

    ColumnLayout {
    anchors.fill: parent
    spacing: 0

    TabStrip {
        Layout.fillWidth: true
        Layout.preferredHeight: 30
        workspace: column.workspace
    }

    SeparatorLine { Layout.fillWidth: true }

    CodeViewer {
        Layout.fillWidth: true
        Layout.fillHeight: true
        visible: column.workspace.selectedPath !== ""
        workspace: column.workspace
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true
        visible: column.workspace.selectedPath === ""
    }

    SeparatorLine {
        Layout.fillWidth: true
        visible: column.workspace.showConsole
    }

    Loader {
        Layout.fillWidth: true
        Layout.preferredHeight: 170
        active: column.workspace.showConsole
        visible: active
        sourceComponent: RunConsole {
            workspace: column.workspace
        }
    }
}
}
