import QtQuick
import Ovri

// A bullet or a numbered item: the dot or the number, 8 apart from the text, on the text's first baseline,
// indented 18 per level.
Item {
    id: row

    required property string kind
    required property string richText
    required property string styledText
    required property string plainText
    required property int indent
    required property string numberLabel

    objectName: kind === "bullet" ? "markdownBullet" : "markdownNumbered"
    implicitHeight: text.implicitHeight + 6

    FontMetrics {
        id: metrics
        font: text.font
    }

    Rectangle {
        id: dot
        objectName: "bulletDot"
        visible: row.kind === "bullet"
        x: row.indent * 18
        y: text.y + text.topPadding + metrics.ascent - height
        width: 5
        height: 5
        radius: 2.5
        color: Theme.colors.textSecondary
    }

    // Only a numbered item has a number; a bullet makes none.
    Loader {
        id: label
        active: row.kind === "numbered"
        x: row.indent * 18
        y: text.y
        sourceComponent: TabularFiguresText {
            objectName: "itemNumber"
            text: row.numberLabel
            font: AppFont.sans(MarkdownTextSizes.body, Font.Medium)
            color: Theme.colors.textSecondary
        }
    }

    MarkdownText {
        id: text
        x: (row.kind === "bullet" ? dot.x + dot.width : label.x + label.width) + 8
        y: 3
        width: row.width - x
        html: row.richText
        styledHtml: row.styledText
        plainText: row.plainText
        lineSpacing: 3
        Accessible.role: Accessible.ListItem
    }
}
