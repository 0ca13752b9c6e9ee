import QtQuick

// Up and Down move the keyboard focus from row to row of `list`, passing over rows that take no focus (a
// heading, a divider), each scrolled into view; Up on the first row gives the focus to `above`, if set.
// The list's keys call `move`.
Item {
    id: navigation

    required property ListView list
    property Item above

    function holds(holder, item) {
        for (let inner = item; inner; inner = inner.parent) {
            if (inner === holder)
                return true
        }
        return false
    }

    // The row's own control that takes the focus first, or null.
    function focusTarget(row) {
        if (row.activeFocusOnTab && row.visible && row.enabled)
            return row
        const first = row.nextItemInFocusChain(true)
        return first && first !== row && holds(row, first) ? first : null
    }

    // Moves the focus `step` rows on (1 down, -1 up); false when there is no row that way.
    function move(step) {
        const focused = Window.activeFocusItem
        let index = -1
        if (focused && holds(list.contentItem, focused)) {
            const middle = focused.mapToItem(list.contentItem, focused.width / 2, focused.height / 2)
            index = list.indexAt(middle.x, middle.y)
        }
        for (let next = index + step; next >= 0 && next < list.count; next += step) {
            list.positionViewAtIndex(next, ListView.Contain)
            const row = list.itemAtIndex(next)
            const target = row ? focusTarget(row) : null
            if (target) {
                target.forceActiveFocus(Qt.TabFocusReason)
                return true
            }
        }
        if (step < 0 && above) {
            above.forceActiveFocus(Qt.TabFocusReason)
            return true
        }
        return false
    }
}
