import QtQuick
import QtQuick.Layouts
import Ovri

// Code mode: the file explorer, 150 wide, beside the editor column.
RowLayout {
    id: body

    required property WorkspacePanelModel workspace

    spacing: 0

    FileExplorer {
        Layout.preferredWidth: 150
        Layout.fillHeight: true
        workspace: body.workspace
    }

    SeparatorLine {
        vertical: true
        Layout.fillHeight: true
    }

    EditorColumn {
        Layout.fillWidth: true
        Layout.fillHeight: true
        workspace: body.workspace
    }
}
