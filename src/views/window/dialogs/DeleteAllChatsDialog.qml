import QtQuick
import QtQuick.Layouts
import Ovri

// Asks before every chat outside a project is deleted. Escape cancels it, as Cancel does.
ActionDialog {
    objectName: "deleteAllChatsDialog"
    title: "Delete all chats?"
    confirmTitle: "Delete All"
    confirmStyle: "destructive"

    OvriText {
        Layout.fillWidth: true
        text: "Chats not filed in a project will be deleted. This action cannot be undone."
        wrapMode: Text.Wrap
        elide: Text.ElideNone
        font: AppFont.sans(14)
        color: Theme.colors.textSecondary
    }
}
