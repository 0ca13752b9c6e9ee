import QtQuick
import Ovri

// The small picture of the chat at the top of the share sheet: its first prompt as a user bubble (two
// lines at most, growing leftwards from the right edge) over the maker's mark and the product's name.
Rectangle {
    id: card

    property string prompt

    implicitHeight: 16 + bubble.height + 10 + brand.height + 16
    radius: 16
    color: Theme.colors.backgroundPrimary
    border.width: 1
    border.color: Theme.colors.borderSubtle

    Rectangle {
        id: bubble
        objectName: "sharePromptBubble"
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: 16
        width: Math.min(promptText.implicitWidth, card.width - 32 - 40 - 28) + 28
        height: promptText.height + 16
        radius: 16
        color: Theme.colors.userBubble

        OvriText {
            id: promptText
            x: 14
            y: 8
            width: parent.width - 28
            text: card.prompt
            font: AppFont.sans(13)
            wrapMode: Text.Wrap
            maximumLineCount: 2
        }
    }

    Row {
        id: brand
        x: 16
        y: bubble.y + bubble.height + 10
        spacing: 8

        TavoMark {
            anchors.verticalCenter: parent.verticalCenter
            size: 22
        }

        TavoWordmark {
            anchors.verticalCenter: parent.verticalCenter
            size: 14
        }
    }
}
