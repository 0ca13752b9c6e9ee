import QtQuick
import Ovri

// The composer's message field: a plain-text editor that grows with its text from one line (46) to 220
// and then scrolls inside itself, with the placeholder while the text is empty. Return sends (the
// composer decides whether anything is sent), Shift+Return adds a line.
//
// Focus: the editor takes the keyboard only when `isFocused` turns true, and `isFocused` follows the
// editor's focus from then on, so it turns false when the user moves elsewhere.
Item {
    id: field

    property string text
    property bool isFocused: false
    property string placeholder
    property real fontSize: 16
    property real topPadding: 0
    // The field's height below its top padding; set from the measurement, animated.
    property real fieldHeight: MessageFieldMetrics.minimumHeight
    // The editor has the keyboard, reached with Tab or Shift+Tab: the composer rings the field.
    readonly property bool showsFocusRing: editor.editorShowsFocus

    signal textEdited(string text)
    signal sendRequested()

    implicitHeight: topPadding + fieldHeight

    Behavior on fieldHeight {
        id: growing
        NumberAnimation { duration: 120; easing.type: Easing.OutQuad }
    }

    // Back to one line at once, without the animation.
    function resetHeight() {
        growing.enabled = false
        fieldHeight = MessageFieldMetrics.minimumHeight
        growing.enabled = true
    }

    function measure() {
        if (width > 0)
            fieldHeight = MessageFieldMetrics.heightFor(text, width, fontSize)
    }

    onTextChanged: measure()
    onWidthChanged: measure()
    Component.onCompleted: measure()

    onIsFocusedChanged: {
        if (isFocused && !editor.editorHasFocus)
            editor.takeFocus()
    }

    Item {
        objectName: "messageFieldArea"
        y: field.topPadding
        width: field.width
        height: field.fieldHeight

        // A click around the text (its margin) brings the window forward and asks for the keyboard.
        TapHandler {
            onTapped: {
                AppFocus.activate()
                field.isFocused = true
            }
        }

        OvriText {
            objectName: "messageFieldPlaceholder"
            x: 6
            y: 4
            width: parent.width - 12
            visible: field.text === ""
            text: field.placeholder
            font: AppFont.sans(field.fontSize)
            color: Theme.colors.textTertiary
        }

        EnterToSendTextEditor {
            id: editor
            anchors.fill: parent
            anchors.margins: 2
            text: field.text
            onTextEdited: text => field.textEdited(text)
            onSendRequested: field.sendRequested()
            onEditorHasFocusChanged: field.isFocused = editorHasFocus
        }
    }
}
