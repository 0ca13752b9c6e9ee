import QtQuick
import Ovri

// The workspace panel at its width beside a chat, with a file being written and the console shown.
CodeWorkspacePanel {
    implicitHeight: 760
    chat: ChatViewModel

    Component.onCompleted: workspace.toggleConsole()
}
