import QtQuick
import Ovri

// An upper-case label over the cards of one section, 8 apart.
Column {
    id: section

    required property string label

    spacing: 8

    OvriText {
        leftPadding: 4
        rightPadding: 4
        text: section.label.toUpperCase()
        font.family: AppFont.mono(12).family
        font.pixelSize: 12 // 11.5, rounded to whole pixels as every AppFont size is
        font.weight: Font.DemiBold
        font.letterSpacing: 0.4
        color: Theme.colors.textTertiary
    }
}
