import QtQuick
import Ovri

// A bullet or a numbered item: the dot or the number, 8 apart from the text, on the text's first baseline,
// indented 18 per level. The number is one plain text: the sans face's figures are tabular (every digit
// as wide as the others), and without kerning nothing narrows them, so numbers of one length line up.
Item {
    id: row

    required property string kind
    required property string richText
    required property string styledText
    required property string plainText
    required property int indent
    required property string numberLabel

    readonly property bool numbered: kind === "numbered"

    objectName: numbered ? "markdownNumbered" : "markdownBullet"
    implicitHeight: text.implicitHeight + 6

    Rectangle {
        id: dot
        objectName: "bulletDot"
        visible: !row.numbered
        x: row.indent * 18
        y: text.y + text.topPadding + MarkdownTextSizes.bodyAscent - height
        width: 5
        height: 5
        radius: 2.5
        color: Theme.colors.textSecondary
    }

    // A bullet's is empty.
    OvriText {
        id: label
        objectName: "itemNumber"
        x: row.indent * 18
        y: text.y
        text: row.numbered ? row.numberLabel : ""
        font: AppFont.sans(MarkdownTextSizes.body, Font.Medium)
        color: Theme.colors.textSecondary
    }

    MarkdownText {
        id: text
        x: (row.numbered ? label.x + label.width : dot.x + dot.width) + 8
        y: 3
        width: row.width - x
        html: row.richText
        styledHtml: row.styledText
        plainText: row.plainText
        lineSpacing: 3
        Accessible.role: Accessible.ListItem
    }
}
