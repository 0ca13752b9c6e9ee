import QtQuick
import Ovri

// A sent file as a small chip: the document symbol and the name on one line, cut short at its end when
// the message column is narrower.
Rectangle {
    id: chip

    required property string fileName

    implicitWidth: name.x + name.implicitWidth + 10
    implicitHeight: Math.max(symbol.height, name.implicitHeight) + 16
    radius: 10
    color: Theme.colors.backgroundChipSecondary

    SymbolIcon {
        id: symbol
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        symbol: "doc.fill"
        size: 12
        color: Qt.rgba(Theme.colors.textPrimary.r, Theme.colors.textPrimary.g, Theme.colors.textPrimary.b, 0.85)
    }

    OvriText {
        id: name
        x: symbol.x + symbol.width + 8
        width: chip.width - x - 10
        anchors.verticalCenter: parent.verticalCenter
        text: chip.fileName
        font: AppFont.sans(12, Font.Medium)
        color: Qt.rgba(Theme.colors.textPrimary.r, Theme.colors.textPrimary.g, Theme.colors.textPrimary.b, 0.85)
    }
}
