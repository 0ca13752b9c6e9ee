import QtQuick
import Ovri

// One entry of the attachment menu: its symbol, its caption and, for "More", a chevron; the whole row is
// highlighted under the pointer and takes the click.
PressableButton {
    id: row

    required property string symbol
    required property string title
    property bool showsChevron: false

    width: parent ? parent.width : 260
    text: title
    leftInset: 6
    rightInset: 6
    leftPadding: 6 + 12
    rightPadding: 6 + 12
    topPadding: 9
    bottomPadding: 9
    focusRingRadius: 8

    background: Rectangle {
        radius: 8
        color: row.hovered ? Theme.colors.backgroundHover : "transparent"
    }

    contentItem: Row {
        spacing: 12

        Item {
            width: 22
            height: 16
            anchors.verticalCenter: parent.verticalCenter

            SymbolIcon {
                anchors.centerIn: parent
                symbol: row.symbol
                size: 16
                color: Qt.rgba(Theme.colors.textPrimary.r, Theme.colors.textPrimary.g, Theme.colors.textPrimary.b, 0.85)
            }
        }

        OvriText {
            anchors.verticalCenter: parent.verticalCenter
            width: row.availableWidth - 22 - 12 - (row.showsChevron ? 12 + 11 : 0)
            text: row.title
            font: AppFont.sans(14)
        }

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: row.showsChevron
            symbol: "chevron.right"
            size: 11
            color: Theme.colors.textTertiary
        }
    }
}
