import QtQuick
import Ovri

// The accent swatches in six equal columns, 10 apart; the chosen one carries a check mark.
Grid {
    id: grid

    required property var options
    required property string selectedId
    signal chosen(string id)

    columns: 6
    columnSpacing: 10
    rowSpacing: 10

    Repeater {
        model: grid.options

        delegate: Item {
            required property var modelData
            width: (grid.width - 5 * grid.columnSpacing) / 6
            height: 30

            AccentSwatch {
                anchors.centerIn: parent
                accentId: modelData.id
                swatchColor: modelData.color
                toolTip: modelData.tooltip
                isSelected: grid.selectedId === modelData.id
                onClicked: grid.chosen(modelData.id)
            }
        }
    }
}
