import QtQuick
import Ovri

// The main window's content until the root view with its sidebar and chat takes its place.
Item {
    Text {
        anchors.centerIn: parent
        text: "Ovri"
        font: AppFont.sans(20, Font.DemiBold)
        color: Theme.colors.textTertiary
    }

    // Stored chats that could not be read, or changes that cannot be saved right now.
    Text {
        objectName: "storedDataNotice"
        anchors {
            left: parent.left
            right: parent.right
            bottom: parent.bottom
            margins: 16
        }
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
