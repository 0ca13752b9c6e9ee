import QtQuick
import Ovri

// The whole content of the main window. The first frame shows only the window's background; the root
// view's state, the chat view model behind it (which starts reading the stored chats) and the pages are
// built right after it, so the window never waits for them, and even their types (every page and dialog)
// are loaded only then.
Item {
    AfterFirstFrameLoader {
        objectName: "windowContent"
        anchors.fill: parent
        url: "WindowContent.qml"
    }
}
