import QtQuick
import Ovri

// A row of a sidebar-like list: fixed height, content padded 10 left and right and 7 above and below,
// and the whole rounded row takes clicks. Filled `backgroundSelected` while `isSelected`, otherwise (in
// the sidebar variant) `backgroundHover` under the pointer. A sidebar row, its highlight included, shrinks
// slightly while pressed; a settings row does not. The default content is an optional symbol and the
// text; callers may give their own `contentItem`.
PressableButton {
    id: row

    enum Variant { Sidebar, Settings }

    property int variant: ListRow.Variant.Sidebar
    property bool isSelected: false
    property string symbol

    readonly property real cornerRadius: variant === ListRow.Variant.Settings ? 8 : 9

    pressFeedback: variant === ListRow.Variant.Sidebar
    implicitHeight: 32
    leftPadding: 10
    rightPadding: 10
    topPadding: 7
    bottomPadding: 7
    focusRingRadius: cornerRadius
    font: AppFont.sans(14)
    Accessible.role: Accessible.ListItem
    Accessible.selected: isSelected

    background: Rectangle {
        scale: row.contentItem.scale
        radius: row.cornerRadius
        color: row.isSelected ? Theme.colors.backgroundSelected
             : row.hovered && row.variant === ListRow.Variant.Sidebar ? Theme.colors.backgroundHover
             : "transparent"
    }

    contentItem: Row {
        spacing: 8

        SymbolIcon {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            symbol: row.symbol
            size: 14
            color: Theme.colors.textSecondary
            visible: row.symbol !== ""
        }

        OvriText {
            anchors.verticalCenter: parent.verticalCenter
            width: row.availableWidth - (icon.visible ? icon.width + parent.spacing : 0)
            text: row.text
            font: row.font
        }
    }
}
