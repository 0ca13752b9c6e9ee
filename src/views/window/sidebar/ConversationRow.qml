import QtQuick
import Ovri

// A chat in the sidebar: its title on one line, then a 22 by 17 area that shows the unread mark, or the
// "…" menu button while the row is hovered, is the open chat or has the keyboard focus (so Tab reaches the
// button). A secondary click opens the same menu:
// "Pin" or "Unpin" (when offered), "Rename", "Delete".
ListRow {
    id: row

    property string title
    property bool hasUnread: false
    property bool isPinned: false
    property bool showsPinOption: true

    signal renameRequested()
    signal deleteRequested()
    signal togglePinRequested()

    readonly property bool showsMenuButton: pointer.hovered || isSelected || row.activeFocus || menuButton.activeFocus

    text: title
    Accessible.name: title

    HoverHandler {
        id: pointer
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => menu.popup(row, point.position.x, point.position.y)
    }
    Keys.onPressed: event => menu.popupOnMenuKey(event, row)

    contentItem: Item {
        implicitHeight: 18

        OvriText {
            anchors.left: parent.left
            anchors.right: trailingArea.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: row.title
            font: AppFont.mono(14)
        }

        Item {
            id: trailingArea
            width: 22
            height: 17
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter

            Rectangle {
                objectName: "unreadMark"
                anchors.centerIn: parent
                width: 7
                height: 7
                radius: 3.5
                color: Theme.colors.textPrimary
                visible: row.hasUnread
                opacity: row.showsMenuButton ? 0 : 1
            }

            RowMenuButton {
                id: menuButton
                objectName: "conversationMenuButton"
                subject: row.title
                anchors.fill: parent
                shown: row.showsMenuButton
                menu: menu
            }
        }
    }

    OvriMenu {
        id: menu

        OvriMenuItem {
            objectName: "pinMenuItem"
            text: row.isPinned ? "Unpin" : "Pin"
            symbol: row.isPinned ? "pin.slash" : "pin"
            visible: row.showsPinOption
            height: visible ? implicitHeight : 0
            onTriggered: row.togglePinRequested()
        }
        OvriMenuItem {
            objectName: "renameMenuItem"
            text: "Rename"
            symbol: "pencil"
            onTriggered: row.renameRequested()
        }
        OvriMenuItem {
            objectName: "deleteMenuItem"
            text: "Delete"
            symbol: "trash"
            destructive: true
            onTriggered: row.deleteRequested()
        }
    }
}
