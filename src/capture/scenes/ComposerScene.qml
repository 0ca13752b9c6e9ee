import QtQuick
import Ovri

// The foot of a chat: the attachments of a sent message as the transcript shows them above the user's
// bubble, and the composer below them in the state each shot sets.
Rectangle {
    color: Theme.colors.backgroundPrimary
    implicitHeight: 760

    Column {
        x: 24
        y: 24
        width: parent.width - 48

        Repeater {
            model: ChatViewModel.messageList

            delegate: MessageAttachmentsView {
                required property var model
                width: parent.width
                attachments: model.attachments
            }
        }
    }

    ChatComposer {
        objectName: "sceneComposer"
        x: 24
        width: parent.width - 48
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        viewModel: ChatViewModel
        fileChooser: FileChooser {}
    }
}
