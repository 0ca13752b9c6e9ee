import QtQuick
import Ovri

// Asks before a project is deleted, saying that its chats stay. Escape cancels it, as Cancel does.
ActionDialog {
    id: dialog

    property string projectName

    objectName: "deleteProjectDialog"
    title: "Delete project?"
    confirmTitle: "Delete"
    confirmStyle: "destructive"

    DialogMessage {
        before: "This deletes the "
        name: dialog.projectName
        after: " folder. Its chats stay in your chat list."
    }
}
