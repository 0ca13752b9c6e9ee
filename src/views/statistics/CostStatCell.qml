import QtQuick
import Ovri

// One figure of the cost overview: an icon in its colour, the value, and the label, centred.
Column {
    id: cell

    required property string label
    required property string value
    required property string symbol
    required property color tint

    spacing: 6

    SymbolIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        symbol: cell.symbol
        size: 18
        color: cell.tint
    }
    OvriText {
        objectName: "costValue"
        anchors.horizontalCenter: parent.horizontalCenter
        text: cell.value
        font: AppFont.mono(18, Font.Bold)
    }
    OvriText {
        anchors.horizontalCenter: parent.horizontalCenter
        text: cell.label
        font: AppFont.mono(11)
        color: Theme.colors.textSecondary
    }
}
