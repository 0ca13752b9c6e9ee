import QtQuick
import Ovri

// The amber "BETA" label: the same in both palettes, but for its text, darkened on the light palette just
// enough to be read.
Capsule {
    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 4
    color: Qt.rgba(FixedColors.amber.r, FixedColors.amber.g, FixedColors.amber.b, 0.14)

    OvriText {
        id: label
        objectName: "betaBadgeText"
        anchors.centerIn: parent
        text: "BETA"
        font.family: AppFont.mono(9, Font.Bold).family
        font.pixelSize: 9
        font.weight: Font.Bold
        font.letterSpacing: 0.4
        color: Theme.colors.betaBadgeText
    }
}
