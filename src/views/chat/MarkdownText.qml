import QtQuick
import Ovri

// The text of one row of reply prose. A plain text item draws it, in its lighter markup where the row has
// one (it costs a fraction of rich text to make); while the pointer is over the row, or a selection is
// kept in it, the selectable text, drawn alike, takes its place. Links open through the one opener, which
// takes only http, https and mailto.
Item {
    id: line

    // The row's rendered inline text, and the same in the lighter markup (empty where only rich text draws
    // it alike).
    property string html
    property string styledHtml
    // What the row says, as screen readers read it.
    property string plainText
    // Extra room between wrapped lines, as the selectable text puts it below every line.
    property real lineSpacing: 0
    property font font: AppFont.sans(MarkdownTextSizes.body)
    property color color: Theme.colors.textPrimary
    property real topPadding: 0
    property real bottomPadding: -lineSpacing
    readonly property alias lineCount: shown.lineCount
    readonly property string hoveredLink: selectable.item ? selectable.item.hoveredLink : shown.hoveredLink
    readonly property bool styled: styledHtml.length > 0

    // A link in the row was clicked.
    signal linkActivated(string link)

    // The text's height at its width: asking for its implicit height would have it laid out again at no width.
    implicitHeight: shown.height
    Accessible.name: plainText
    onLinkActivated: link => LinkOpener.open(link)

    Text {
        id: shown
        width: line.width
        visible: !selectable.item
        textFormat: line.styled ? Text.StyledText : Text.RichText
        text: line.styled ? line.styledHtml
                          : line.lineSpacing > 0 ? "<div style=\"line-height:" + line.lineSpacing + "px; -qt-line-height-type:line-distance\">" + line.html + "</div>"
                                                 : line.html
        // The lighter markup places lines itself: each as high as the font's line and the spacing.
        lineHeightMode: line.styled && line.lineSpacing > 0 ? Text.FixedHeight : Text.ProportionalHeight
        lineHeight: line.styled && line.lineSpacing > 0 ? MarkdownTextSizes.lineHeight(line.font) + line.lineSpacing : 1
        wrapMode: Text.Wrap
        topPadding: line.topPadding
        bottomPadding: line.bottomPadding
        font: line.font
        color: line.color
        linkColor: Theme.colors.link
        onLinkActivated: link => line.linkActivated(link)
    }

    HoverHandler {
        id: hover
        cursorShape: line.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.IBeamCursor
    }

    // The selectable text holds a selection, or the keyboard focus, and stays while it does.
    property bool keptBySelection: false

    Loader {
        id: selectable
        active: hover.hovered || line.keptBySelection
        sourceComponent: SelectableMarkdownText {
            function keep() {
                line.keptBySelection = selectedText.length > 0 || activeFocus
            }

            objectName: "selectableProse"
            width: line.width
            html: line.html
            lineSpacing: line.lineSpacing
            topPadding: line.topPadding
            bottomPadding: line.bottomPadding
            font: line.font
            color: line.color
            Accessible.ignored: true
            onSelectedTextChanged: keep()
            onActiveFocusChanged: keep()
        }
    }
}
