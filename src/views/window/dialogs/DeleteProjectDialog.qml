import QtQuick
import QtQuick.Templates as T
import Ovri

// Asks before a project is deleted, saying that its chats stay. Only the pointer answers it.
ActionDialog {
    id: dialog

    property string projectName

    objectName: "deleteProjectDialog"
    title: "Delete project?"
    confirmTitle: "Delete"
    confirmStyle: "destructive"
    closePolicy: T.Popup.CloseOnReleaseOutside

    DialogMessage {
        before: "This deletes the "
        name: dialog.projectName
        after: " folder. Its chats stay in your chat list."
    }
}
