import QtQuick
import Ovri

// One accent colour: a 30 pt disc with a ring (none on a chosen colour other than white), a check mark
// and a slight growth while chosen. Screen readers hear it as checked while chosen.
PressableButton {
    id: swatch

    required property string accentId
    required property color swatchColor
    required property bool isSelected

    objectName: "accentSwatch_" + accentId
    text: toolTip
    pressFeedback: false
    implicitWidth: 30
    implicitHeight: 30
    focusRingRadius: 15
    scale: isSelected ? 1.06 : 1
    Accessible.checkable: true
    Accessible.checked: isSelected

    Behavior on scale { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }

    contentItem: Item {}

    background: Capsule {
        color: swatch.swatchColor
        border.width: swatch.isSelected && swatch.accentId !== "white" ? 0 : 1
        border.color: Theme.colors.borderMedium

        SymbolIcon {
            anchors.centerIn: parent
            visible: swatch.isSelected
            symbol: "checkmark"
            size: 12
            color: swatch.accentId === "white" ? FixedColors.black : FixedColors.white
        }
    }
}
