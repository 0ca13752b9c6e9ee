import QtQuick
import Ovri

// The end of an Ollama row: Chat for an installed model, a spinner while it is pulled, else Download
// (disabled while any pull runs).
Item {
    id: action

    required property ModelLibraryModel library
    required property string name
    // The row's state from ModelLibraryModel.ollamaRowState.
    required property var rowState

    implicitWidth: current.implicitWidth
    implicitHeight: current.implicitHeight
    readonly property Item current: rowState.action === "chat" ? chat
                                  : rowState.action === "pulling" ? spinner : download

    LibraryChatButton {
        id: chat
        visible: action.current === chat
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        onClicked: action.library.startChat(action.rowState.chatId)
    }

    OvriSpinner {
        id: spinner
        objectName: "pullSpinner"
        visible: action.current === spinner
        running: visible
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        size: 14
    }

    LibraryDownloadButton {
        id: download
        visible: action.current === download
        enabled: action.rowState.downloadEnabled
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        onClicked: action.library.pull(action.name)
    }
}
