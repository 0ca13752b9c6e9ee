import QtQuick
import QtQuick.Controls.Basic
import Ovri

// The scrolling list of the brand picker: one row per brand, 2 apart, inset 6, 280 wide; 42 per brand
// and 12 more high, at most 340. Up and Down move from brand to brand.
ListView {
    id: list

    property alias brands: brandModel.brands
    property string selection

    signal picked(string brand)

    objectName: "brandPickerList"
    implicitWidth: 280
    implicitHeight: brandModel.listHeight
    topMargin: 6
    bottomMargin: 6
    leftMargin: 6
    rightMargin: 6
    spacing: 2
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: BrandListModel { id: brandModel }
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
    Keys.onUpPressed: event => event.accepted = navigation.move(-1)
    Keys.onDownPressed: event => event.accepted = navigation.move(1)

    // Gives the keyboard focus to the chosen brand's row, or to the first row.
    function focusChosenRow() {
        const chosen = brands.indexOf(selection)
        positionViewAtIndex(Math.max(0, chosen), ListView.Contain)
        const row = itemAtIndex(Math.max(0, chosen))
        if (row)
            row.forceActiveFocus(Qt.TabFocusReason)
    }

    // Opened from the editor sheet, the list would not get the wheel turns made over it otherwise.
    WheelRouter {
        target: list
        active: list.visible
    }

    ListKeyNavigation {
        id: navigation
        list: list
    }

    delegate: BrandPickerRow {
        width: list.width - list.leftMargin - list.rightMargin
        height: 40
        isSelected: brand === list.selection
        onClicked: list.picked(brand)
    }
}
