import QtQuick
import Ovri

MarkdownText {
    required property string richText

    objectName: "markdownParagraph"
    width: parent ? parent.width : 0
    text: richText
    topPadding: 4
    bottomPadding: 4
}
