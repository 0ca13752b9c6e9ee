import QtQuick
import Ovri

// The editor's model list box: several lines of text, 70 high, mono 13 on `backgroundInput`, with the
// brand's example id laid over it while it is empty. Tab reaches it and moves on from it (a model id holds
// no tab); while it takes the keys it carries the focus ring.
Rectangle {
    id: box

    property alias text: editor.text
    property string placeholder
    // The visible text that names the box.
    property Item label

    signal edited(string text)

    implicitHeight: 70
    radius: 8
    color: Theme.colors.backgroundInput
    border.width: 1
    border.color: Theme.colors.borderSubtle

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.margins: 6
        contentWidth: width
        contentHeight: editor.contentHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        TextEdit {
            id: editor
            objectName: "modelIDsEditor"
            width: flick.width
            font: AppFont.mono(13)
            color: Theme.colors.textPrimary
            selectionColor: Qt.rgba(Theme.accentColor.r, Theme.accentColor.g, Theme.accentColor.b, 0.35)
            selectedTextColor: Theme.colors.textPrimary
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            selectByMouse: true
            activeFocusOnTab: true
            Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
            Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            Accessible.role: Accessible.EditableText
            Accessible.name: box.label ? box.label.text : ""
            onTextChanged: if (activeFocus) box.edited(text)
            onCursorRectangleChanged: {
                if (cursorRectangle.y < flick.contentY)
                    flick.contentY = cursorRectangle.y
                else if (cursorRectangle.y + cursorRectangle.height > flick.contentY + flick.height)
                    flick.contentY = cursorRectangle.y + cursorRectangle.height - flick.height
            }
        }
    }

    OvriText {
        x: 6 + 5
        y: 6 + 1
        visible: editor.length === 0 && box.placeholder !== ""
        objectName: "modelIDsPlaceholder"
        text: box.placeholder
        color: Theme.colors.modelIDsPlaceholder
        Accessible.ignored: true
    }

    FocusRing {
        shown: editor.activeFocus
        cornerRadius: box.radius
    }
}
