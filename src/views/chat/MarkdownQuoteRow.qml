import QtQuick
import Ovri

// A quote: a rounded bar as tall as the text, 10 apart from it; the text in the secondary colour.
Item {
    id: row

    required property string richText
    required property string styledText
    required property string plainText

    objectName: "markdownQuote"
    implicitHeight: text.implicitHeight + 8

    Rectangle {
        y: 4
        width: 3
        height: text.height
        radius: 2
        color: Theme.colors.borderMedium
    }

    MarkdownText {
        id: text
        x: 13
        y: 4
        width: row.width - x
        html: row.richText
        styledHtml: row.styledText
        plainText: row.plainText
        lineSpacing: 3
        color: Theme.colors.textSecondary
        Accessible.role: Accessible.Paragraph
        Accessible.description: "Quote"
    }
}
