import QtQuick
import Ovri

// The text of one row of reply prose: selectable, its inline markdown already rendered (and escaped) by
// the block model. Links open through the one opener, which takes only http, https and mailto.
TextEdit {
    id: line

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
