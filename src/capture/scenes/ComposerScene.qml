import QtQuick
import Ovri

// The foot of a chat: a sent message with its attachments above its bubble, and the composer below it in
// the state each shot sets.
Rectangle {
    color: Theme.colors.backgroundPrimary
    implicitHeight: 760

    Column {
        x: 24
        y: 24
        width: parent.width - 48

        Repeater {
            model: ChatViewModel.messageList

            delegate: UserMessageBubble {
                required property var model
                width: parent.width
                content: model.content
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
