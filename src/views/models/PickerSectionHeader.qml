import QtQuick
import Ovri

// A fixed section header of the model picker: a symbol and a title at the leading edge.
Item {
    id: header

    property string symbol
    property string label
    property color symbolColor: Theme.colors.textSecondary
    property string help: ""

    implicitWidth: line.implicitWidth + 16
    implicitHeight: line.implicitHeight + 14

    Row {
        id: line
        x: 8
        y: 8
        spacing: 6

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: header.symbol
            size: 11
            color: header.symbolColor
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: header.label
            textFormat: Text.PlainText
            font: AppFont.mono(13, Font.DemiBold)
            color: Theme.colors.textSecondary
        }
    }

    HoverHandler {
        id: hover
    }
    OvriToolTip {
        visible: header.help !== "" && hover.hovered
        text: header.help
    }
}
