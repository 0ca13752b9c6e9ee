import QtQuick
import Ovri

// A sent file as a small chip: the document symbol and the name on one line, cut short at its end when
// the message column is narrower.
Rectangle {
    id: chip

    required property string fileName

    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 16
    radius: 10
    color: Theme.colors.backgroundChipSecondary

    Row {
        id: row
        x: 10
        y: 8
        width: chip.width - 20
        spacing: 8

        SymbolIcon {
            id: symbol
            anchors.verticalCenter: parent.verticalCenter
            symbol: "doc.fill"
            size: 12
            color: Qt.rgba(Theme.colors.textPrimary.r, Theme.colors.textPrimary.g, Theme.colors.textPrimary.b, 0.85)
        }

        OvriText {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, row.width - symbol.width - row.spacing)
            text: chip.fileName
            font: Qt.font({ pixelSize: 12, weight: Font.Medium })
            color: Qt.rgba(Theme.colors.textPrimary.r, Theme.colors.textPrimary.g, Theme.colors.textPrimary.b, 0.85)
        }
    }
}
