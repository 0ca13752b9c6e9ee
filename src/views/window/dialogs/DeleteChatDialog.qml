import QtQuick
import Ovri

// Asks before one chat is deleted. Escape cancels it, as Cancel does; no key confirms it.
ActionDialog {
    id: dialog

    property string chatTitle

    objectName: "deleteChatDialog"
    title: "Delete chat?"
    confirmTitle: "Delete"
    confirmStyle: "destructive"

    DialogMessage {
        before: "This will delete "
        name: dialog.chatTitle
        after: "."
    }
}
