import QtQuick
import Ovri

// The whole content of the main window. The first frame shows only the window's background; the root
// view's state, the chat view model behind it (which starts reading the stored chats) and the pages are
// built right after it, so the window never waits for them. The content is named by its address rather
// than by its type, so that even its types (every page and dialog) are loaded only then.
Item {
    id: root

    Loader {
        id: content
        objectName: "windowContent"
        anchors.fill: parent
        active: false
        source: "WindowContent.qml"

        function activate() { active = true }
    }

    Connections {
        target: root.Window.window
        enabled: !content.active
        // Once the frame's own handlers are done, not inside them: the render loop may be the one calling.
        function onFrameSwapped() { Qt.callLater(content.activate) }
    }
}
