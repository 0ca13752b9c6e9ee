import QtQuick
import QtQuick.Controls.Basic
import Ovri

// The messages of the open chat, built lazily: only the rows in view and a bounded margin around them
// exist. It follows the newest text (a growing reply, a new message, the activity line) at most once per
// frame; scrolling up stops following until the end is reached again.
ListView {
    id: list

    // The agent's activity under the last message; a change brings the end into view.
    property string activityText
    // True while the view keeps the end in view.
    property bool following: true
    property bool followPending: false

    function followEnd() {
        if (!following || followPending)
            return
        followPending = true
        Window.window?.update() // the next frame does it
    }

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    cacheBuffer: Math.max(0, height) * 1.5
    ScrollBar.vertical: ScrollBar {
        objectName: "transcriptScrollBar"
        policy: ScrollBar.AsNeeded
    }

    header: Item {
        width: list.width
        height: 12
    }

    // The bottom anchor, a clear strip of 8 under the last row, and the padding under it.
    footer: Item {
        width: list.width
        height: 8 + 12
    }

    Component.onCompleted: positionViewAtEnd()
    onCountChanged: followEnd()
    onContentHeightChanged: followEnd()
    onActivityTextChanged: followEnd()
    onHeightChanged: followEnd()

    // The user leaving the end stops following; the view being at its end again resumes it.
    onContentYChanged: if (moving && !atYEnd) following = false
    onAtYEndChanged: if (atYEnd) following = true

    Connections {
        target: list.Window.window
        enabled: list.followPending
        function onAfterAnimating() {
            list.followPending = false
            if (list.following && !list.moving)
                list.positionViewAtEnd()
        }
    }
}
