import QtQuick
import Ovri

// The workspace panel previewing a site.
CodeWorkspacePanel {
    implicitHeight: 760
    chat: ChatViewModel

    Component.onCompleted: workspace.run()
}
