import QtQuick
import Ovri

// The user's message on the right: its attachments, then its text in a bubble, never closer than 60 to
// the left edge. The bubble takes the accent colour faintly when the appearance setting asks for it.
Item {
    id: user

    required property string content
    // The message's attachments as maps (id, fileName, kind, storedFileName).
    property var attachments: []
    property bool colored: AppearanceSettings.coloredUserBubble

    objectName: "userMessage"
    implicitHeight: stack.implicitHeight

    Column {
        id: stack
        anchors.right: parent.right
        width: Math.max(0, user.width - 60)
        spacing: 8

        MessageAttachmentsView {
            anchors.right: parent.right
            width: parent.width
            visible: user.attachments.length > 0
            attachments: user.attachments
        }

        Item {
            id: bubble
            objectName: "userBubble"
            visible: user.content.length > 0
            anchors.right: parent.right
            implicitWidth: Math.min(user.width - 60, text.implicitWidth)
            width: implicitWidth
            height: text.height

            Rectangle {
                anchors.fill: parent
                radius: 12
                color: user.colored
                       ? Qt.rgba(Theme.accentColor.r, Theme.accentColor.g, Theme.accentColor.b, 0.15)
                       : Theme.colors.userBubble
            }

            SelectableText {
                id: text
                objectName: "userText"
                width: bubble.width
                leftPadding: 14
                rightPadding: 14
                topPadding: 9
                bottomPadding: 9
                text: user.content
                font: AppFont.sans(AppFont.bodySize)
            }
        }
    }
}
