import QtQuick
import Ovri

MarkdownText {
    required property string richText

    objectName: "markdownParagraph"
    width: parent ? parent.width : 0
    html: richText
    lineSpacing: 3
    topPadding: 4
    bottomPadding: 4 - lineSpacing
}
