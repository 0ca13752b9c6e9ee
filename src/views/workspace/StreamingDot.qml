import QtQuick
import Ovri

// The pulsing dot beside what is still being written or run: a 5-point circle in `textPrimary` fading between
// 0.9 and 0.25 every 0.6 s, back and forth, for as long as it is shown.
Rectangle {
    objectName: "streamingDot"
    implicitWidth: 5
    implicitHeight: 5
    radius: 2.5
    color: Theme.colors.textPrimary

    SequentialAnimation on opacity {
        running: visible
        loops: Animation.Infinite
        NumberAnimation { from: 0.9; to: 0.25; duration: 600; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 0.25; to: 0.9; duration: 600; easing.type: Easing.InOutQuad }
    }
}
