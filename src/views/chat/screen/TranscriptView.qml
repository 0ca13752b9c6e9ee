import QtQuick
import QtQuick.Controls.Basic
import Ovri

// The messages of the open chat, built lazily: only the rows in view and a bounded margin around them
// exist. It follows the newest text (a growing reply, a new message, the activity line) at most once per
// frame; scrolling up stops following until the end is reached again or the user sends a message.
// By keyboard: Tab walks the rows' controls top to bottom, each scrolled into view; Page Up and Page Down
// scroll by a page (also from the message field, through `scrollByKey`), Home and End (with or without
// Ctrl) go to the start and the end while the focus is in the transcript, taking the keys to the first or
// the last control there.
ListView {
    id: list

    property QtObject chat

    // A reply's file card asks for the workspace at that file.
    signal openWorkspaceFileRequested(string path)
    // The column of messages: at most 768 wide, centred, with 24 on each side.
    readonly property real columnWidth: Math.max(0, Math.min(768, width - 48))
    // The agent's activity under the last message; a change brings the end into view.
    property string activityText
    // True while the view keeps the end in view.
    property bool following: true
    property bool followPending: false
    // The height the view had when its rows were reset, until it has opened at their end; -1 otherwise.
    property real heightBeforeReset: -1

    // Scrolls for Page Up, Page Down and, when `toEnds`, for Home and End with or without Ctrl; true
    // when `event` was one of those keys.
    function scrollByKey(event, toEnds) {
        const plain = event.modifiers === Qt.NoModifier
        const control = plain || event.modifiers === Qt.ControlModifier
        if (plain && (event.key === Qt.Key_PageUp || event.key === Qt.Key_PageDown)) {
            // A page less a line, so the line at the edge stays in sight.
            const step = Math.max(0, height - 40) * (event.key === Qt.Key_PageUp ? -1 : 1)
            const top = originY - topMargin
            const bottom = Math.max(top, originY + contentHeight + bottomMargin - height)
            contentY = Math.max(top, Math.min(bottom, contentY + step))
            following = atYEnd
            return true
        }
        if (toEnds && control && event.key === Qt.Key_Home) {
            following = false
            positionViewAtBeginning()
            focusControlAtEdge(false)
            return true
        }
        if (toEnds && control && event.key === Qt.Key_End) {
            positionViewAtEnd()
            focusControlAtEdge(true)
            // The end is followed on as the rows there are laid out, the last control shown or not.
            following = true
            positionViewAtEnd()
            return true
        }
        return false
    }

    // The keys go with the view to the first control of the first rows (the last of the last rows): the
    // control that had them is scrolled away, and the next Tab goes on from there.
    function focusControlAtEdge(atEnd) {
        const step = atEnd ? -1 : 1
        for (let index = atEnd ? count - 1 : 0; index >= 0 && index < count; index += step) {
            const row = itemAtIndex(index)
            if (!row)
                return
            // The Tab chain runs through a row's children after the row itself.
            const first = row.nextItemInFocusChain(true)
            if (!first || !isInRow(row, first))
                continue
            let control = first
            for (let next = first.nextItemInFocusChain(true); atEnd && next && next !== first && isInRow(row, next);
                 next = next.nextItemInFocusChain(true))
                control = next
            control.forceActiveFocus(atEnd ? Qt.BacktabFocusReason : Qt.TabFocusReason)
            return
        }
    }
    function isInRow(row, item) {
        for (let holder = item; holder; holder = holder.parent) {
            if (holder === row)
                return true
        }
        return false
    }

    Keys.onPressed: event => event.accepted = scrollByKey(event, true)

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
        id: scrollBar
        objectName: "transcriptScrollBar"
        policy: ScrollBar.AsNeeded
        onPressedChanged: Qt.callLater(list.prepareReplies)
    }

    header: Item {
        width: list.width
        height: 12
    }

    delegate: Item {
        id: row

        required property var model

        width: ListView.view.width
        height: cell.y + cell.implicitHeight

        MessageCell {
            id: cell
            x: (row.width - width) / 2
            y: row.model.topSpacing
            adoptedReply: row.model.kind === "text" ? prebuilt.take(String(row.model.id), row.model.content) : null
            width: list.columnWidth
            kind: row.model.kind
            content: row.model.content
            modelId: row.model.modelId
            modelName: row.model.modelName
            attachments: row.model.attachments
            statsCaption: row.model.statsCaption
            showHeader: row.model.showHeader
            showFooter: row.model.showFooter
            offersRegenerate: row.model.offersRegenerate
            isActivelyTyping: list.chat?.activeTypingMessageId === row.model.id
            loadingStatusText: list.chat?.loadingStatusText ?? ""
            onRegenerateRequested: list.chat.regenerate()
            onOpenWorkspaceFileRequested: path => list.openWorkspaceFileRequested(path)
        }
    }

    // The agent's activity line while there is one, then the bottom anchor (a clear strip of 8 under the
    // last row) and the padding under it.
    footer: Item {
        width: list.width
        height: activity.height + 8 + 12

        Item {
            id: activity
            x: (parent.width - width) / 2
            width: list.columnWidth
            height: indicator.opacity > 0 ? 6 + indicator.implicitHeight : 0

            ThinkingIndicator {
                id: indicator
                y: 6
                maximumWidth: activity.width
                statusText: list.activityText
                opacity: list.activityText.length > 0 ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
            }
        }
    }

    Component.onCompleted: positionViewAtEnd()
    onCountChanged: {
        followEnd()
        Qt.callLater(prepareReplies)
    }
    onContentHeightChanged: followEnd()
    onActivityTextChanged: followEnd()
    onHeightChanged: followEnd()

    // The rows' controls in Tab order top to bottom, through rows not made yet, each scrolled into view as
    // it takes the focus; a control shown above the end stops the following. The rows' heights are
    // estimated until they are made, so a change of height moves nothing here.
    ListTabOrder {
        list: list
    }

    ScrollsFocusIntoView {
        flickable: list
        followsContentHeight: false
        onRevealed: list.following = list.atYEnd
    }

    PrebuiltReplies {
        id: prebuilt
        columnWidth: list.columnWidth
        // Beside the rows rather than among them: whatever searches the rows meets the real ones first.
        Component.onCompleted: parent = list
    }

    // While the user scrolls (the view does not follow the end), the text replies of the six rows past
    // those in view, the way the view last moved, are made ahead, unless the view has made them already
    // or one is being typed. Worked out again when those rows change. Nothing is made ahead while the
    // scroll bar is dragged: each move of the handle may leap past them, and dropping them costs frames.
    property string rowsAround
    property real lastContentY
    property bool lastMovedUp: true
    function rowsToMakeAhead() {
        if (following || scrollBar.pressed)
            return []
        const top = indexAt(width / 2, contentY + 1)
        const bottom = indexAt(width / 2, contentY + height - 1)
        if (top < 0 || bottom < 0)
            return []
        const past = [1, 2, 3, 4, 5, 6].map(step => lastMovedUp ? top - step : bottom + step)
        return past.filter(index => index >= 0 && index < count && !itemAtIndex(index))
    }
    function prepareReplies() {
        const around = rowsToMakeAhead()
        const key = around.join(",") + ":" + count
        if (key === rowsAround)
            return
        rowsAround = key
        const rows = []
        for (const index of around) {
            const row = model.rowAt(index)
            if (row.kind === "text" && row.content.length > 0 && String(row.id) !== String(chat?.activeTypingMessageId))
                rows.push(row)
        }
        prebuilt.prepare(rows)
    }

    // The user leaving the end stops following; the view being at its end again resumes it.
    onContentYChanged: {
        if (moving && !atYEnd)
            following = false
        if (contentY !== lastContentY)
            lastMovedUp = contentY < lastContentY
        lastContentY = contentY
        Qt.callLater(prepareReplies)
    }
    onAtYEndChanged: if (atYEnd) following = true
    onFollowingChanged: Qt.callLater(prepareReplies)

    // Another chat opened (its rows were reset). A list rebuilds a reset model from its top, and the chat
    // opens at its end: with no height the rebuild makes one row, and only once the view is at the end does
    // it get its height back, so the rows it builds are the ones shown there. Placed at the end before its
    // height returns, and again after, as the first placement estimates the rows above it.
    Connections {
        target: list.model
        ignoreUnknownSignals: true
        function onModelAboutToBeReset() {
            list.heightBeforeReset = list.height
            list.height = 0
        }
        function onResetDelivered() {
            if (list.heightBeforeReset < 0)
                return
            list.positionViewAtEnd()
            list.height = list.heightBeforeReset
            list.heightBeforeReset = -1
            list.following = true
            list.positionViewAtEnd()
        }
        // Sending brings the end into view, wherever the user had scrolled: the sent message and its reply
        // are followed.
        function onMessageSent() {
            list.following = true
            list.followEnd()
        }
    }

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
