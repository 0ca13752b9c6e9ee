import QtQuick
import Ovri

MarkdownText {
    required property string richText

    objectName: "markdownParagraph"
    Accessible.role: Accessible.Paragraph
    html: richText
    lineSpacing: 3
    topPadding: 4
    bottomPadding: 4 - lineSpacing
}
