import QtQuick
import Ovri

// Stored chats that could not be read, or changes that cannot be saved right now.
OvriText {
    objectName: "storedDataNotice"
    visible: text.length > 0
    text: ChatViewModel.storedDataNotice ?? ""
    wrapMode: Text.Wrap
    elide: Text.ElideNone
    horizontalAlignment: Text.AlignHCenter
    font: AppFont.sans(13)
    color: Theme.colors.textSecondary
    Accessible.role: Accessible.AlertMessage
}
