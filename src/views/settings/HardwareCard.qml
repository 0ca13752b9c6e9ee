import QtQuick
import Ovri

// A card of the Hardware page: its header, then the rows.
SettingsCard {
    id: card

    required property string header

    OvriText {
        width: card.width
        leftPadding: 16
        rightPadding: 16
        topPadding: 14
        bottomPadding: 8
        text: card.header
        font.family: AppFont.mono(11).family
        font.pixelSize: 11
        font.weight: Font.DemiBold
        font.letterSpacing: 0.5
        color: Theme.colors.textTertiary
    }
}
