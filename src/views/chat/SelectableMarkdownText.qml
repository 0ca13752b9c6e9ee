import QtQuick
import Ovri

// Reply prose that can be selected: a table's grid, or a row of prose while the pointer is over it. Its
// inline markdown is already rendered (and escaped) by the block model. Links open through the one opener,
// which takes only http, https and mailto.
TextEdit {
    id: line

    // The row's rendered inline text.
    property string html
    // Extra room between wrapped lines. Rich text adds it below every line, the last one too, so the bottom
    // padding gives the last line's share back: a one-line row keeps its height.
    property real lineSpacing: 0

    // The text comes once the item is made, at its width: given while it is made, it would be laid out first
    // at no width and again at its own.
    property bool made: false
    Component.onCompleted: made = true

    text: !made ? ""
          : lineSpacing > 0 ? "<div style=\"line-height:" + lineSpacing + "px; -qt-line-height-type:line-distance\">" + html + "</div>"
          : html
    bottomPadding: -lineSpacing
    readOnly: true
    selectByMouse: true
    textFormat: TextEdit.RichText
    wrapMode: TextEdit.Wrap
    color: Theme.colors.textPrimary
    selectionColor: Theme.accentColor
    font: AppFont.sans(MarkdownTextSizes.body)

    onLinkActivated: link => LinkOpener.open(link)

    HoverHandler {
        cursorShape: line.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.IBeamCursor
    }
}
