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
        ScrollBar.vertical: ScrollBar { policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }

        SelectableText {
            id: notesText
            width: scroller.width
            text: box.notes
            font: AppFont.sans(12.5)
            color: Theme.colors.textSecondary
        }
    }
}
