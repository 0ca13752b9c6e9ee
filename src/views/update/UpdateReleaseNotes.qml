import QtQuick
import QtQuick.Controls.Basic
import Ovri

// The release notes under the heading "WHAT'S NEW", verbatim and selectable, scrolling past 120 points.
Rectangle {
    id: box

    required property string notes

    objectName: "updateReleaseNotes"
    implicitHeight: heading.implicitHeight + 6 + scroller.height + 24
    radius: 10
    color: Theme.colors.backgroundSubtle

    OvriText {
        id: heading
        x: 12
        y: 12
        text: "WHAT'S NEW"
        font.family: AppFont.mono(10).family
        font.pixelSize: 10
        font.weight: Font.DemiBold
        font.letterSpacing: 0.8
        color: Theme.colors.textTertiary
    }

    Flickable {
        id: scroller
        objectName: "updateReleaseNotesScroller"
        x: 12
        y: heading.y + heading.height + 6
        width: parent.width - 24
        height: Math.min(120, notesText.implicitHeight)
        contentWidth: width
        contentHeight: notesText.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Shown only when the notes are taller than the box.
        ScrollBar.vertical: ScrollBar { objectName: "updateReleaseNotesScrollBar"; policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

        // Rich text only for the 3 points between wrapped lines that plain text cannot have: the notes
        // themselves are escaped and keep their spaces and line breaks. The last line's extra room is
        // given back below it.
        SelectableText {
            id: notesText
            objectName: "updateReleaseNotesText"
            width: scroller.width
            textFormat: TextEdit.RichText
            text: "<div style=\"line-height:3px; -qt-line-height-type:line-distance; white-space:pre-wrap\">"
                  + DialogText.escaped(box.notes) + "</div>"
            bottomPadding: -3
            font: AppFont.sans(12.5)
            color: Theme.colors.textSecondary
            Accessible.name: box.notes
        }
    }
}
