import QtQuick
import Ovri

// The editor inside the message field: plain text in sans 16, wrapped, scrolled to the cursor without a
// visible scroll bar. Tab and Shift+Tab move the focus on, as in a browser's text area, never type a tab. Its text follows `text` without echo: typing reports textEdited, and a different
// `text` from outside (the field cleared after a send) replaces the whole text.
Flickable {
    id: scroller

    property string text
    readonly property bool editorHasFocus: edit.activeFocus
    // The focus came from the keyboard: the field shows its focus ring.
    readonly property bool editorShowsFocus: edit.VisualFocus.active

    signal textEdited(string text)
    signal sendRequested()

    function takeFocus() { edit.forceActiveFocus() }

    contentWidth: width
    contentHeight: edit.height
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentHeight > height
    clip: true

    onTextChanged: if (edit.text !== text) edit.text = text
    // A draft the field is made with (the composer made anew for the chat's first message) is typed on at
    // its end.
    Component.onCompleted: {
        edit.text = text
        edit.cursorPosition = edit.length
    }

    TextEdit {
        id: edit
        objectName: "messageEditor"
        width: scroller.width
        padding: 4
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        font: AppFont.sans(16)
        color: Theme.colors.textPrimary
        selectionColor: Theme.accentColor
        selectByMouse: true
        persistentSelection: true
        activeFocusOnTab: true
        // In a chat the keys go back here when the control that had them is gone.
        KeysHome.here: true
        Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
        Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
        Accessible.role: Accessible.EditableText
        Accessible.name: "Message"

        onTextChanged: if (text !== scroller.text) scroller.textEdited(text)
        onCursorRectangleChanged: scroller.showCursor(cursorRectangle)
    }

    function showCursor(rect) {
        if (rect.y < contentY)
            contentY = rect.y
        else if (rect.y + rect.height > contentY + height)
            contentY = rect.y + rect.height - height
    }

    EnterToSendKeyFilter {
        editor: edit
        onSendRequested: scroller.sendRequested()
    }
}
