import QtQuick
import Ovri

// One target of the share sheet: a 52-point disc in `textPrimary` (slightly lighter under the pointer)
// with the symbol cut out of it in the background colour, and the caption below.
PressableButton {
    id: target

    property string symbol
    property string label

    text: label
    Accessible.name: label

    contentItem: Column {
        spacing: 8

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 52
            height: 52
            radius: 26
            color: Qt.rgba(Theme.colors.textPrimary.r, Theme.colors.textPrimary.g, Theme.colors.textPrimary.b,
                           target.hovered ? 0.85 : 1)

            SymbolIcon {
                anchors.centerIn: parent
                symbol: target.symbol
                size: 18
                color: Theme.colors.backgroundPrimary
            }
        }

        OvriText {
            objectName: "shareTargetLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            text: target.label
            font: AppFont.mono(12)
            color: Theme.colors.textSecondary
        }
    }
}
