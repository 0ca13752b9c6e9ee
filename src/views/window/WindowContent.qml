import QtQuick
import Ovri

// The root view's layers, back to front: the detail area (beside the sidebar panel), the overlays, and
// the notice about stored data. Ctrl+\ shows or hides the sidebar from anywhere in the window.
Item {
    id: content

    readonly property RootViewModel rootModel: RootViewModel {}

    Shortcut {
        sequence: "Ctrl+\\"
        context: Qt.WindowShortcut
        onActivated: content.rootModel.toggleSidebar()
    }

    DetailArea {
        anchors.fill: parent
        rootModel: content.rootModel
    }

    OverlayStack {
        anchors.fill: parent
        rootModel: content.rootModel
    }

    StoredDataNotice {
        anchors {
            left: parent.left
            right: parent.right
            bottom: parent.bottom
            margins: 16
        }
    }
}
