import QtQuick
import Ovri

MarkdownText {
    required property string richText
    required property string styledText
    required plainText
    required property int level

    readonly property real size: level === 1 ? MarkdownTextSizes.heading1
                               : level === 2 ? MarkdownTextSizes.heading2
                               : level === 3 ? MarkdownTextSizes.heading3 : MarkdownTextSizes.heading4

    objectName: "markdownHeading"
    Accessible.role: Accessible.Heading
    Accessible.description: "Level " + level
    html: richText
    styledHtml: styledText
    font: AppFont.sans(size, Font.DemiBold)
    topPadding: level <= 2 ? 14 : 10
    bottomPadding: 4
}
