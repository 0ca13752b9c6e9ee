import QtQuick
import Ovri

// One line above the composer's pill: an orange symbol and a short text.
Row {
    id: row

    required property string symbol
    property string text

    leftPadding: 8
    rightPadding: 8
    spacing: 8

    SymbolIcon {
        anchors.verticalCenter: parent.verticalCenter
        symbol: row.symbol
        size: 12
        color: FixedColors.systemOrange
    }

    OvriText {
        anchors.verticalCenter: parent.verticalCenter
        width: row.width - row.leftPadding - row.rightPadding - 20
        text: row.text
        font: AppFont.sans(12)
        color: Theme.colors.textSecondary
    }
}
