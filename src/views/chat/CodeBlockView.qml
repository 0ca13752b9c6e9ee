import QtQuick
import QtQuick.Controls.Basic
import Ovri

// One fenced code block of a reply: a header with the language and a copy button, and the coloured code,
// which scrolls sideways for long lines and downwards past 420. While the reply is typed into this block a
// blinking cursor follows its last character.
Item {
    id: block

    required property string language
    required property string code
    required property bool showTypingCursor

    readonly property int maximumCodeHeight: 420
    // The code in the lighter markup, none while it is typed.
    readonly property string styledCode: showTypingCursor ? "" : CodeBlockMarkup.styledText(code, language, Theme.colors)
    readonly property string accessibleName: language.length > 0 ? language + " code" : "code"

    objectName: "codeBlock"
    implicitWidth: 600
    implicitHeight: header.height + codeArea.height

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.colors.backgroundCode
    }

    CodeBlockHeader {
        id: header
        width: block.width
        language: block.language
        code: block.code
    }

    Flickable {
        id: codeArea
        objectName: "codeArea"

        // The text item that shows the code now.
        readonly property Item shownText: selectable.item ? selectable.item : drawnCode
        // The selectable text holds a selection, or the keyboard focus, and stays while it does.
        property bool keptBySelection: false

        y: header.height
        width: block.width
        height: Math.min(contentHeight, block.maximumCodeHeight)
        contentWidth: Math.max(width, shownText.implicitWidth)
        contentHeight: shownText.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height || contentWidth > width
        ScrollBar.vertical: verticalBar.item as ScrollBar

        HoverHandler {
            id: hover
            cursorShape: Qt.IBeamCursor
        }

        // A plain text item draws the code, in its lighter markup: it costs about half the selectable text
        // to make. Screen readers read the code from it.
        Text {
            id: drawnCode
            objectName: "codeText"
            // Only while it draws the code: while the code is typed, every piece would copy it for nothing.
            readonly property string plainText: text.length > 0 ? CodeBlockMarkup.plainText(block.code) : ""
            visible: !selectable.item
            // Kept while hidden, so that the code's size does not change as the two trade places.
            text: block.styledCode
            textFormat: Text.StyledText
            padding: 14
            font: AppFont.mono(13)
            color: Theme.colors.textCode
            Accessible.role: Accessible.StaticText
            Accessible.name: block.accessibleName
        }

        // The selectable text, drawn alike, takes its place while the pointer is over the code, a selection
        // is kept in it or the code is being typed, and for good where the lighter markup cannot draw it.
        Loader {
            id: selectable
            active: drawnCode.text.length === 0 || hover.hovered || codeArea.keptBySelection
            sourceComponent: TextEdit {
                id: selectableText
                objectName: "selectableCode"
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.NoWrap
                padding: 14
                font: AppFont.mono(13)
                color: Theme.colors.textCode
                selectionColor: Theme.accentColor
                Accessible.role: Accessible.StaticText
                Accessible.name: block.accessibleName
                onSelectedTextChanged: keep()
                onActiveFocusChanged: keep()

                function keep() {
                    codeArea.keptBySelection = selectedText.length > 0 || activeFocus
                }

                CodeBlockDocument {
                    document: selectableText.textDocument
                    code: block.code
                    language: block.language
                    palette: Theme.colors
                }

                Loader {
                    active: block.showTypingCursor
                    sourceComponent: TypingCursor {
                        // Laid out again whenever the text or its size changes.
                        readonly property rect end: selectableText.contentWidth + selectableText.contentHeight + selectableText.length >= 0
                                                    ? selectableText.positionToRectangle(selectableText.length) : Qt.rect(0, 0, 0, 0)
                        x: end.x
                        y: end.y
                        font: selectableText.font
                    }
                }
            }
        }
    }

    // Made only for code taller than the box: most blocks fit, and the bar is a control of several items
    // that every new block would otherwise make for nothing. Decided from the code alone: compared with the
    // area's own height, which follows the code a moment later, a new block would flash a bar that is not
    // needed.
    Loader {
        id: verticalBar
        x: codeArea.width - width
        y: codeArea.y
        height: codeArea.height
        active: codeArea.shownText.implicitHeight > block.maximumCodeHeight
        sourceComponent: ScrollBar {
            objectName: "codeScrollBar"
            policy: ScrollBar.AlwaysOn
        }
    }

    // The border over everything, so the header's fill does not cover it.
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: Theme.colors.borderSubtle
    }
}
