import QtQuick
import Ovri

// The open reasoning: selectable mono text behind a thin bar on its leading edge. It fades in while it
// moves down from the header.
Item {
    id: body

    required property string reasoning

    objectName: "thinkingBody"
    implicitHeight: 8 + text.implicitHeight

    SelectableText {
        id: text
        objectName: "reasoningText"
        x: 6
        y: 8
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

    ParallelAnimation {
        running: true
        OpacityAnimator { target: body; from: 0; to: 1; duration: 160; easing.type: Easing.OutQuad }
        NumberAnimation { target: text; property: "y"; from: 0; to: 8; duration: 160; easing.type: Easing.OutQuad }
    }
}
