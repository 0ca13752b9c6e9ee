import QtQuick

// Keeps the control that has the keyboard focus inside `flickable` in view: Tab to a control below or above
// the shown part scrolls just far enough to show it whole, with a little room for its focus ring.
Item {
    id: follower

    required property Flickable flickable
    // Whether a change of the content's height shows the focused control again; off where the content's
    // height is only estimated (a list of rows made as they come into view) and moves as it is scrolled.
    property bool followsContentHeight: true
    readonly property Item focused: Window.activeFocusItem
    // A control in a row made just now may be moved once the frame lays the row out: shown again then.
    property bool revealAfterLayout: false

    // A control inside the flickable has the focus and is in view, the flickable scrolled to it or not.
    signal revealed()

    function isInside(item) {
        for (let holder = item ? item.parent : null; holder; holder = holder.parent) {
            if (holder === flickable.contentItem)
                return true
        }
        return false
    }

    function reveal(item) {
        if (!isInside(item))
            return
        const room = 6
        const area = item.mapToItem(flickable.contentItem, 0, 0, item.width, item.height)
        const top = flickable.originY - flickable.topMargin
        const bottom = Math.max(top, flickable.originY + flickable.contentHeight + flickable.bottomMargin - flickable.height)
        if (area.y - room < flickable.contentY)
            flickable.contentY = Math.max(top, area.y - room)
        else if (area.y + area.height + room > flickable.contentY + flickable.height)
            flickable.contentY = Math.min(bottom, Math.min(area.y - room, area.y + area.height + room - flickable.height))
        revealed()
    }

    onFocusedChanged: {
        reveal(focused)
        revealAfterLayout = isInside(focused)
        if (revealAfterLayout)
            Window.window?.update()
    }

    Connections {
        target: follower.Window.window
        enabled: follower.revealAfterLayout
        function onAfterAnimating() {
            follower.revealAfterLayout = false
            follower.reveal(follower.focused)
        }
    }

    // Content that grows or shrinks around the focused control (a section opening above it) moves it.
    Connections {
        target: follower.flickable
        enabled: follower.followsContentHeight
        function onContentHeightChanged() { follower.reveal(follower.focused) }
    }
}
