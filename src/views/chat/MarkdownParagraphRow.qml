import QtQuick
import Ovri

MarkdownText {
    required property string richText
    required property string styledText
    required plainText

    objectName: "markdownParagraph"
    Accessible.role: Accessible.Paragraph
    html: richText
    styledHtml: styledText
    lineSpacing: 3
    topPadding: 4
    bottomPadding: 4 - lineSpacing
}
