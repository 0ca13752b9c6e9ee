import QtQuick
import Ovri

// A project in the sidebar: chevron, folder and name; a click folds its chats in or out. The row is
// highlighted while unfolded. Its "…" button shows only under the pointer; it and a secondary click open
// "Rename" and "Delete".
ListRow {
    id: row

    property string name
    property bool isExpanded: false

    signal renameRequested()
    signal deleteRequested()

    text: name
    isSelected: isExpanded
    Accessible.name: name

    HoverHandler {
        id: pointer
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => menu.popup(row, point.position.x, point.position.y)
    }

    contentItem: Item {
        implicitHeight: 18

        SymbolIcon {
            id: chevron
            width: 10
            anchors.verticalCenter: parent.verticalCenter
            symbol: "chevron.right"
            size: 10
            color: Theme.colors.textTertiary
            rotation: row.isExpanded ? 90 : 0

            Behavior on rotation {
                NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
            }
        }

        SymbolIcon {
            id: folder
            width: 16
            anchors.left: chevron.right
            anchors.leftMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            symbol: row.isExpanded ? "folder.fill" : "folder"
            size: 13
            color: Theme.colors.textSecondary
        }

        OvriText {
            anchors.left: folder.right
            anchors.leftMargin: 6
            anchors.right: menuButton.left
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            text: row.name
            font: AppFont.mono(14)
        }

        RowMenuButton {
            id: menuButton
            objectName: "projectMenuButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            shown: pointer.hovered
            menu: menu
        }
    }

    OvriMenu {
        id: menu

        OvriMenuItem {
            text: "Rename"
            symbol: "pencil"
            onTriggered: row.renameRequested()
        }
        OvriMenuItem {
            text: "Delete"
            symbol: "trash"
            destructive: true
            onTriggered: row.deleteRequested()
        }
    }
}
