import QtQuick
import Ovri

// The bar at the end of a streaming comparison reply: fades out and in once a second while shown.
Rectangle {
    objectName: "compareTypingCursor"
    width: 2
    height: 16
    color: Theme.accentColor

    SequentialAnimation on opacity {
        running: visible
        loops: Animation.Infinite
        NumberAnimation { from: 1; to: 0; duration: 500; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 0; to: 1; duration: 500; easing.type: Easing.InOutQuad }
    }
}
