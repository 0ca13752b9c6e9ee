import QtQuick
import Ovri

// Takes a new title for a chat; the title must change (case counts) and not be empty.
NameDialog {
    id: dialog

    property string chatTitle

    objectName: "renameChatDialog"
    title: "Rename chat"
    confirmTitle: "Rename"
    placeholder: "Chat title"
    initialText: chatTitle
    canSubmit: text => DialogText.canRename(text, dialog.chatTitle)
}
