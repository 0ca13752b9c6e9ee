import QtQuick
import Ovri

// A small title above a large figure in the accent colour.
StatisticsCard {
    id: tile

    required property string title
    required property var value

    padding: 16
    spacing: 8

    OvriText {
        text: tile.title
        font: AppFont.mono(12)
        color: Theme.colors.textSecondary
    }
    OvriText {
        objectName: "tileValue"
        text: tile.value
        font: AppFont.mono(36, Font.Bold)
        color: Theme.accentLargeText
    }
}
