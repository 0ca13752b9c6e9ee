import QtQuick
import Ovri

// One model of the cost list: its logo, name, a bar of its share of the largest model's tokens (at least
// 6 wide), its tokens and its cost. Names take a fixed width, so the bars of all rows start together.
Item {
    id: row

    required property var entry

    implicitHeight: Math.max(20, name.implicitHeight)

    BrandLogoView {
        id: logo
        x: 2
        anchors.verticalCenter: parent.verticalCenter
        brand: row.entry.brand
        size: 16
    }

    OvriText {
        id: name
        x: 30
        // The same width on every row, so the bars line up: 180, or less (down to 120) when the row is
        // too narrow to leave the bar 40.
        width: Math.max(120, Math.min(180, row.width - x - 10 - 40 - tokens.width - cost.width - 20))
        anchors.verticalCenter: parent.verticalCenter
        text: row.entry.name
        font: AppFont.mono(13, Font.Medium)
    }

    Capsule {
        id: track
        x: name.x + name.width + 10
        width: row.width - x - tokens.width - cost.width - 20
        height: 7
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.colors.backgroundSubtle

        Capsule {
            objectName: "costBar"
            width: Math.max(6, track.width * row.entry.share)
            height: parent.height
            color: Qt.rgba(Theme.accentColor.r, Theme.accentColor.g, Theme.accentColor.b, 0.75)
        }
    }

    OvriText {
        id: tokens
        width: 72
        anchors.right: cost.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignRight
        text: row.entry.tokens + " tok"
        font: AppFont.mono(11)
        color: Theme.colors.textSecondary
    }

    OvriText {
        id: cost
        objectName: "costFigure"
        width: 70
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignRight
        text: row.entry.cost
        font: AppFont.mono(11, Font.DemiBold)
        color: Theme.colors.greenText
    }
}
