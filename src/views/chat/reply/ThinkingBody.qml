import QtQuick
import Ovri

// The open reasoning: selectable mono text behind a thin bar on its leading edge. It fades in while it
// moves down from the header, and leaves the same way back once `open` turns false.
Item {
    id: body

    required property string reasoning
    property bool open: true
    // 0 while hidden under the header, 1 when fully shown; follows `open` over 0.16 s.
    property real shown: 0

    objectName: "thinkingBody"
    implicitHeight: 8 + text.implicitHeight
    opacity: shown

    Behavior on shown { NumberAnimation { duration: 160; easing.type: Easing.OutQuad } }
    Component.onCompleted: shown = open ? 1 : 0
    onOpenChanged: shown = open ? 1 : 0

    SelectableText {
        id: text
        objectName: "reasoningText"
        x: 6
        y: 8 * body.shown
        width: body.width - 6
        leftPadding: 10
        rightPadding: 4
        topPadding: 8
        bottomPadding: 8
        text: body.reasoning
        font: AppFont.mono(12)
        color: Theme.colors.textTertiary
        Accessible.name: "Reasoning"
    }

    Rectangle {
        x: text.x
        y: text.y
        width: 2
        height: text.height
        color: Theme.colors.borderSubtle
    }
}
