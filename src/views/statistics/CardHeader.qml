import QtQuick
import Ovri

// The header of a statistics card: a symbol in the secondary colour and a title in mono 14 semibold.
Row {
    id: header

    required property string symbol
    required property string title

    spacing: 8

    SymbolIcon {
        anchors.verticalCenter: parent.verticalCenter
        symbol: header.symbol
        size: 14
        color: Theme.colors.textSecondary
    }
    OvriText {
        anchors.verticalCenter: parent.verticalCenter
        text: header.title
        font: AppFont.mono(14, Font.DemiBold)
    }
}
