import QtQuick
import Ovri

// The 7 x 7 green dot at the end of a provider or runner row, with its tooltip.
Rectangle {
    id: dot

    property string toolTip

    implicitWidth: 7
    implicitHeight: 7
    radius: 3.5
    color: FixedColors.systemGreen
    Accessible.role: Accessible.Indicator
    Accessible.name: toolTip

    HoverHandler { id: hover }

    Loader {
        active: hover.hovered
        sourceComponent: Item {
            OvriToolTip {
                parent: dot
                text: dot.toolTip
                visible: true
            }
        }
    }
}
