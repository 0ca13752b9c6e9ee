import QtQuick
import Ovri

// A symbol and a short label, as the comparison's header buttons show them.
Row {
    id: label

    required property string symbol
    required property string text
    required property color tint

    spacing: 5

    SymbolIcon {
        anchors.verticalCenter: parent.verticalCenter
        symbol: label.symbol
        size: 12
        color: label.tint
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: label.text
        font: AppFont.system(12, Font.Medium)
        color: label.tint
    }
}
