import QtQuick
import Ovri

MarkdownText {
    required property string richText

    objectName: "markdownParagraph"
    html: richText
    lineSpacing: 3
    topPadding: 4
    bottomPadding: 4 - lineSpacing
}
