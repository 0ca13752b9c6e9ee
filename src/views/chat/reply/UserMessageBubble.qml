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

        // Made only for a message that has attachments: most have none.
        Loader {
            anchors.right: parent.right
            width: parent.width
            active: user.attachments.length > 0
            visible: active
            sourceComponent: MessageAttachmentsView {
                attachments: user.attachments
            }
        }

        Item {
            id: bubble

            readonly property font textFont: AppFont.sans(AppFont.bodySize)

            objectName: "userBubble"
            visible: user.content.length > 0
            anchors.right: parent.right
            implicitWidth: Math.min(user.width - 60, PlainTextWidth.of(user.content, textFont) + drawnText.leftPadding + drawnText.rightPadding)
            width: implicitWidth
            height: drawnText.height
            // The bubble is read as its text, whichever item draws it.
            Accessible.role: Accessible.StaticText
            Accessible.name: user.content

            Rectangle {
                anchors.fill: parent
                radius: 12
                color: user.colored
                       ? Qt.rgba(Theme.accentColor.r, Theme.accentColor.g, Theme.accentColor.b, 0.15)
                       : Theme.colors.userBubble
            }

            HoverHandler {
                id: hover
                cursorShape: Qt.IBeamCursor
            }

            // Plain text items draw the message, one a line, so that each line takes its own direction as
            // in the selectable text: they cost a fraction of the selectable text to make.
            Column {
                id: drawnText

                readonly property real leftPadding: 14
                readonly property real rightPadding: 14

                objectName: "userText"
                visible: !selectable.item
                width: bubble.width
                topPadding: 9
                bottomPadding: 9

                Repeater {
                    model: user.content.split("\n")

                    Text {
                        required property string modelData

                        width: bubble.width
                        leftPadding: drawnText.leftPadding
                        rightPadding: drawnText.rightPadding
                        text: modelData
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: bubble.textFont
                        color: Theme.colors.textPrimary
                        Accessible.ignored: true
                    }
                }
            }

            // The selectable text, drawn alike, takes its place while the pointer is over the bubble or a
            // selection or the keyboard focus is kept in it.
            Loader {
                id: selectable

                property bool keptBySelection: false

                active: hover.hovered || keptBySelection
                sourceComponent: SelectableText {
                    objectName: "selectableUserText"
                    width: bubble.width
                    leftPadding: drawnText.leftPadding
                    rightPadding: drawnText.rightPadding
                    topPadding: drawnText.topPadding
                    bottomPadding: drawnText.bottomPadding
                    text: user.content
                    font: bubble.textFont
                    Accessible.ignored: true
                    Component.onCompleted: LineDirections.giveEachLineItsOwn(textDocument)
                    onSelectedTextChanged: keep()
                    onActiveFocusChanged: keep()

                    function keep() {
                        selectable.keptBySelection = selectedText.length > 0 || activeFocus
                    }
                }
            }
        }
    }
}
