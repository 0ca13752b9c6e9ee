import QtQuick
import Ovri

// An install command in mono 12 on `backgroundInput`, rounded 7 with a 1 px `borderSubtle` outline;
// `selectable` lets the mouse select it.
Rectangle {
    id: box

    required property string command
    property bool selectable: true
    property real verticalPadding: 7

    implicitWidth: text.implicitWidth + 20
    implicitHeight: text.implicitHeight + 2 * verticalPadding
    radius: 7
    color: Theme.colors.backgroundInput
    border.width: 1
    border.color: Theme.colors.borderSubtle

    SelectableText {
        id: text
        objectName: "installCommand"
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, box.width - 20)
        text: box.command
        font: AppFont.mono(12)
        wrapMode: TextEdit.NoWrap
        selectByMouse: box.selectable
    }
}
