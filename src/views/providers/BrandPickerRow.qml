import QtQuick
import Ovri

// One brand of the brand picker's list: logo tile, company name and, when chosen, a checkmark in the
// accent colour; `backgroundSelected` when chosen, else `backgroundHover` under the pointer.
PressableButton {
    id: row

    required property string brand
    required property string companyName
    property bool isSelected: false

    objectName: "brandRow_" + brand
    text: companyName
    pressFeedback: false
    implicitHeight: 44
    leftPadding: 10
    rightPadding: 10
    topPadding: 8
    bottomPadding: 8
    focusRingRadius: 8
    Accessible.role: Accessible.ListItem
    Accessible.selected: isSelected

    background: Rectangle {
        radius: 8
        color: row.isSelected ? Theme.colors.backgroundSelected
             : row.hovered ? Theme.colors.backgroundHover : "transparent"
    }

    contentItem: Item {
        BrandLogoTile {
            id: tile
            anchors.verticalCenter: parent.verticalCenter
            brand: row.brand
        }

        OvriText {
            anchors.left: tile.right
            anchors.leftMargin: 10
            anchors.right: check.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            text: row.companyName
        }

        SymbolIcon {
            id: check
            objectName: "brandCheckmark"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: row.isSelected
            symbol: "checkmark"
            size: 11
            color: Theme.accentColor
        }
    }
}
