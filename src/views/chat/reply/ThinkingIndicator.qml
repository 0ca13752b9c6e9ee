import QtQuick
import Ovri

// A pulsing dot with a waving status line: a model is thinking, or the agent is at work.
Row {
    id: indicator

    property string statusText
    // The widest the row may be (below zero: no limit); a longer status line is cut at its end.
    property real maximumWidth: -1

    objectName: "thinkingIndicator"
    spacing: 8
    topPadding: 4
    bottomPadding: 4

    Rectangle {
        id: dot
        anchors.verticalCenter: parent.verticalCenter
        width: 9
        height: 9
        radius: 4.5
        color: Theme.colors.textPrimary
        opacity: 0.9

        SequentialAnimation {
            running: indicator.visible
            loops: Animation.Infinite
            ParallelAnimation {
                OpacityAnimator { target: dot; from: 0.9; to: 0.25; duration: 700; easing.type: Easing.InOutQuad }
                ScaleAnimator { target: dot; from: 1; to: 0.85; duration: 700; easing.type: Easing.InOutQuad }
            }
            ParallelAnimation {
                OpacityAnimator { target: dot; from: 0.25; to: 0.9; duration: 700; easing.type: Easing.InOutQuad }
                ScaleAnimator { target: dot; from: 0.85; to: 1; duration: 700; easing.type: Easing.InOutQuad }
            }
        }
    }

    WaveText {
        anchors.verticalCenter: parent.verticalCenter
        visible: indicator.statusText.length > 0
        text: indicator.statusText
        maximumWidth: indicator.maximumWidth < 0 ? -1 : Math.max(0, indicator.maximumWidth - dot.width - indicator.spacing)
        font: AppFont.mono(13)
        color: Theme.colors.textSecondary
    }
}
