import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Ovri

// A larger modal card laid over the window (the share sheet, the editors): the dialog card's frame and
// entrance, 520 wide, radius 22, a deeper shadow. Its height follows its content, declared as its children
// (a layout among them spans the card's width), up to the window's height less `windowMargin` above and
// below; a taller content scrolls inside the card, always far enough to show the control that has the
// keyboard focus. On opening, its first text field takes the keys. Screen readers hear it as a dialog
// named by its `title`.
DialogCard {
    id: sheet

    default property alias body: bodyColumn.data
    // The title the sheet shows.
    property string title
    property real windowMargin: 20
    readonly property real maximumHeight: parent ? parent.height - 2 * windowMargin : implicitHeight

    width: 520
    height: Math.min(implicitHeight, maximumHeight)
    cardRadius: 22
    shadowBlur: 44
    shadowOffset: 18

    onOpened: focusFirstField()

    // The first text field in Tab order, or the first control when there is none.
    function focusFirstField() {
        const first = scroller.nextItemInFocusChain(true)
        let item = first
        while (item && follower.isInside(item)) {
            if (item.cursorPosition !== undefined) {
                item.forceActiveFocus(Qt.TabFocusReason)
                return
            }
            item = item.nextItemInFocusChain(true)
            if (item === first)
                break
        }
        if (first && follower.isInside(first))
            first.forceActiveFocus(Qt.TabFocusReason)
    }

    contentItem: Flickable {
        id: scroller
        objectName: "sheetScroller"
        implicitWidth: bodyColumn.implicitWidth
        implicitHeight: bodyColumn.implicitHeight
        contentWidth: width
        contentHeight: bodyColumn.implicitHeight
        clip: true
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        // In the card's right padding, so it never covers the content.
        ScrollBar.vertical: ScrollBar {
            objectName: "sheetScrollBar"
            parent: scroller.parent
            anchors.top: scroller.top
            anchors.bottom: scroller.bottom
            anchors.left: scroller.right
            anchors.leftMargin: Math.max(0, (sheet.rightPadding - width) / 2)
            policy: scroller.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        ColumnLayout {
            id: bodyColumn
            width: scroller.width
            spacing: 0
        }

        ScrollsFocusIntoView {
            id: follower
            flickable: scroller
        }
    }
}
