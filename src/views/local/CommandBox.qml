import QtQuick
import Ovri

// An install command in mono 12 on `backgroundInput`, rounded 7 with a 1 px `borderSubtle` outline;
// `selectable` lets the mouse select it. A command wider than `maximumWidth` wraps rather than being cut.
Rectangle {
    id: box

    required property string command
    property bool selectable: true
    property real verticalPadding: 7
    property real maximumWidth: Infinity

    implicitWidth: Math.min(Math.ceil(oneLine.advanceWidth) + 20, maximumWidth)
    implicitHeight: text.contentHeight + 2 * verticalPadding
    radius: 7
    color: Theme.colors.backgroundInput
    border.width: 1
    border.color: Theme.colors.borderSubtle

    TextMetrics {
        id: oneLine
        font: text.font
        text: box.command
    }

    SelectableText {
        id: text
        objectName: "installCommand"
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: box.width - 20
        text: box.command
        font: AppFont.mono(12)
        wrapMode: TextEdit.Wrap
        selectByMouse: box.selectable
    }
}
