import QtQuick
import QtQuick.Controls.Basic
import Ovri

// The brand dropdown of the custom provider editor: a button with the chosen brand's logo and name
// that opens the list of `brands` below it; choosing a row reports `picked` and closes the list.
PressableButton {
    id: dropdown

    property var brands: []
    property string selection
    readonly property bool isOpen: popover.opened

    signal picked(string brand)

    text: brandNames.companyNameOf(selection)
    implicitHeight: 42
    leftPadding: 10
    rightPadding: 10
    topPadding: 7
    bottomPadding: 7
    focusRingRadius: 8
    onClicked: popover.opened ? popover.close() : popover.open()

    background: Rectangle {
        radius: 8
        color: dropdown.hovered ? Theme.colors.backgroundHover : Theme.colors.backgroundInput
        border.width: 1
        border.color: Theme.colors.borderSubtle
    }

    contentItem: Item {
        BrandLogoTile {
            id: tile
            anchors.verticalCenter: parent.verticalCenter
            brand: dropdown.selection
        }

        OvriText {
            objectName: "selectedBrandName"
            anchors.left: tile.right
            anchors.leftMargin: 10
            anchors.right: chevron.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            text: dropdown.text
            font: AppFont.mono(13, Font.Medium)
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

    BrandListModel { id: brandNames }

    Popover {
        id: popover
        objectName: "brandPickerPopover"
        // Below the field, their leading edges aligned.
        x: 0
        onOpened: brandList.focusChosenRow()

        contentItem: BrandPickerList {
            id: brandList
            brands: dropdown.brands
            selection: dropdown.selection
            onPicked: brand => {
                popover.close()
                dropdown.picked(brand)
            }
        }
    }
}
