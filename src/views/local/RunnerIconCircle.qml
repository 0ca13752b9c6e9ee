import QtQuick
import Ovri

// A runner's icon in a circle of its accent colour at 16 %, ringed in `borderSubtle`.
Rectangle {
    id: circle

    required property string symbol
    required property color accent
    property real iconSize: 13

    implicitWidth: 32
    implicitHeight: 32
    radius: width / 2
    color: Qt.rgba(accent.r, accent.g, accent.b, 0.16)
    border.width: 1
    border.color: Theme.colors.borderSubtle

    SymbolIcon {
        anchors.centerIn: parent
        symbol: circle.symbol
        size: circle.iconSize
        color: circle.accent
    }
}
