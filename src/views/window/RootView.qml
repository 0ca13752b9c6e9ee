import QtQuick
import Ovri

// The whole content of the main window. The first frame shows only the window's background; the root
// view's state, the chat view model behind it (which starts reading the stored chats) and the pages are
// built right after it, so the window never waits for them.
Item {
    id: root

    Loader {
        id: content
        objectName: "windowContent"
        anchors.fill: parent
        active: false
        sourceComponent: Component { WindowContent {} }
    }

    Connections {
        target: root.Window.window
        enabled: !content.active
        function onFrameSwapped() { content.active = true }
    }
}
