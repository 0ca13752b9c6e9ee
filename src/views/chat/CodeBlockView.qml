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
        y: header.height
        width: block.width
        height: Math.min(contentHeight, block.maximumCodeHeight)
        contentWidth: Math.max(width, codeText.implicitWidth)
        contentHeight: codeText.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height || contentWidth > width
        ScrollBar.vertical: verticalBar.item as ScrollBar

        TextEdit {
            id: codeText
            objectName: "codeText"
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.NoWrap
            padding: 14
            font: AppFont.mono(13)
            color: Theme.colors.textCode
            selectionColor: Theme.accentColor
            Accessible.role: Accessible.StaticText
            Accessible.name: block.language.length > 0 ? block.language + " code" : "code"

            CodeBlockDocument {
                document: codeText.textDocument
                code: block.code
                language: block.language
                palette: Theme.colors
            }
        }

        Loader {
            active: block.showTypingCursor
            sourceComponent: TypingCursor {
                // Laid out again whenever the text or its size changes.
                readonly property rect end: codeText.contentWidth + codeText.contentHeight + codeText.length >= 0
                                            ? codeText.positionToRectangle(codeText.length) : Qt.rect(0, 0, 0, 0)
                x: codeText.x + end.x
                y: codeText.y + end.y
                font: codeText.font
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
        active: codeText.implicitHeight > block.maximumCodeHeight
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
