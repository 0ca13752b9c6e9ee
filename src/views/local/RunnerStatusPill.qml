import QtQuick
import Ovri

// "Installed" in green or "Not installed" in `textTertiary`, on a capsule of that colour at 14 %; the green
// text made readable on it.
Capsule {
    id: pill

    required property bool isInstalled
    readonly property color tint: isInstalled ? FixedColors.systemGreen : Theme.colors.textTertiary
    readonly property color ink: isInstalled ? Theme.colors.greenText : Theme.colors.textTertiary

    implicitWidth: row.implicitWidth + 14
    implicitHeight: row.implicitHeight + 6
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.14)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: pill.isInstalled ? "checkmark.circle.fill" : "circle.dashed"
            size: 9
            color: pill.ink
        }

        OvriText {
            anchors.verticalCenter: parent.verticalCenter
            objectName: "runnerStatusText"
            text: pill.isInstalled ? "Installed" : "Not installed"
            font: AppFont.mono(10.5, Font.Medium)
            color: pill.ink
        }
    }
}
