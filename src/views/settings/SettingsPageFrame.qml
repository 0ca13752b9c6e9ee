import QtQuick
import QtQuick.Controls.Basic
import Ovri

// The frame every settings page shares: a fixed title (optionally marked beta) and an optional description
// over a scrolling column of cards, inset 32 at the sides and below. It paints no fill of its own: the
// settings card's `backgroundPrimary` shows through, rounded at the card's corners.
Item {
    id: page

    required property string title
    property string description
    // Shows the "BETA" label after the title.
    property bool isBeta
    property real cardSpacing: 16
    default property alias cards: column.data

    Column {
        id: header
        x: 32
        y: 28
        width: page.width - 64

        Row {
            spacing: 8
            bottomPadding: page.description === "" ? 20 : 8

            OvriText {
                id: titleText
                objectName: "settingsPageTitle"
                width: Math.min(implicitWidth, header.width - (badge.visible ? badge.width + 8 : 0))
                text: page.title
                font: AppFont.mono(20, Font.Bold)
            }

            BetaBadge {
                id: badge
                y: (titleText.height - height) / 2
                visible: page.isBeta
            }
        }

        OvriText {
            width: parent.width
            visible: page.description !== ""
            text: page.description
            font: AppFont.sans(12)
            color: Theme.colors.textSecondary
            wrapMode: Text.Wrap
            elide: Text.ElideNone
            bottomPadding: 20
        }
    }

    Flickable {
        id: scroller
        objectName: "settingsPageScroller"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: page.width
        contentWidth: width
        contentHeight: column.height + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ScrollsFocusIntoView {
            flickable: scroller
        }

        Column {
            id: column
            x: 32
            width: scroller.width - 64
            spacing: page.cardSpacing
        }
    }
}
