import QtQuick
import Ovri

// One figure of a finished comparison reply: a symbol and a short text on a small tile.
Rectangle {
    id: badge

    required property string symbol
    required property string text
    required property color tint

    implicitWidth: line.implicitWidth + 12
    implicitHeight: line.implicitHeight + 6
    radius: 5
    color: Theme.colors.backgroundSubtle

    Row {
        id: line
        anchors.centerIn: parent
        spacing: 3

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: badge.symbol
            size: 9
            color: badge.tint
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: badge.text
            font: AppFont.system(10, Font.Medium)
            color: badge.tint
        }
    }
}
