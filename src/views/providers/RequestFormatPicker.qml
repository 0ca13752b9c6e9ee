import QtQuick
import Ovri

// A pop-up picker of the request format: the chosen row's text, and a menu of all rows ([{format, text}]).
PressableButton {
    id: picker

    property var rows: []
    property string selection

    signal picked(string format)

    readonly property string selectedText: {
        for (const row of rows)
            if (row.format === selection)
                return row.text
        return ""
    }

    text: selectedText
    implicitHeight: 30
    leftPadding: 10
    rightPadding: 10
    focusRingRadius: 6
    onClicked: menu.popup(picker, 0, picker.height + 2)

    contentItem: Item {
        OvriText {
            anchors.left: parent.left
            anchors.right: chevron.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            text: picker.selectedText
        }

        SymbolIcon {
            id: chevron
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            symbol: "chevron.up.chevron.down"
            size: 10
            color: Theme.colors.textTertiary
        }
    }

    background: RoundedPanel {
        radius: 6
        color: Theme.colors.backgroundInput
    }

    OvriMenu {
        id: menu
        width: picker.width

        Instantiator {
            model: picker.rows
            delegate: OvriMenuItem {
                required property var modelData
                objectName: "format_" + modelData.format
                text: modelData.text
                symbol: modelData.format === picker.selection ? "checkmark" : ""
                onTriggered: picker.picked(modelData.format)
            }
            onObjectAdded: (index, item) => menu.insertItem(index, item)
            onObjectRemoved: (index, item) => menu.removeItem(item)
        }
    }
}
