import QtQuick
import Ovri

// The main window's content until the root view with its sidebar and chat takes its place.
Item {
    id: root

    Text {
        anchors.centerIn: parent
        text: "Ovri"
        font: AppFont.sans(20, Font.DemiBold)
        color: Theme.colors.textTertiary
    }

    // Stored chats that could not be read, or changes that cannot be saved right now. The chat view model
    // behind it starts after the first frame, so the window never waits for it.
    Loader {
        id: storedDataNotice

        anchors {
            left: parent.left
            right: parent.right
            bottom: parent.bottom
            margins: 16
        }
        active: false
        sourceComponent: Text {
            objectName: "storedDataNotice"
            visible: text.length > 0
            text: ChatViewModel.storedDataNotice ?? ""
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: AppFont.sans(13)
            color: Theme.colors.textSecondary
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }

    Connections {
        target: root.Window.window
        enabled: !storedDataNotice.active
        function onFrameSwapped() { storedDataNotice.active = true }
    }
}
