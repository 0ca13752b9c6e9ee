import QtQuick
import QtQuick.Templates as T
import Ovri

// Asks before one chat is deleted. Only the pointer answers it: no key closes or confirms it.
ActionDialog {
    id: dialog

    property string chatTitle

    objectName: "deleteChatDialog"
    title: "Delete chat?"
    confirmTitle: "Delete"
    confirmStyle: "destructive"
    closePolicy: T.Popup.CloseOnReleaseOutside

    DialogMessage {
        before: "This will delete "
        name: dialog.chatTitle
        after: "."
    }
}
