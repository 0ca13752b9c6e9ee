import QtQuick
import Ovri

// A project in the sidebar: chevron, folder and name; a click folds its chats in or out. The row is
// highlighted while unfolded; folding turns the chevron, swaps the folder and changes the highlight over
// 0.15 s, ease-out. Its "…" button shows only under the pointer or while the row has the keyboard focus;
// it and a secondary click open "Rename" and "Delete".
ListRow {
    id: row

    property string name
    property bool isExpanded: false

    signal renameRequested()
    signal deleteRequested()

    // The ease-out curve of the fold's animations.
    readonly property var easeOut: [0, 0, 0.58, 1, 1, 1]

    text: name
    isSelected: isExpanded
    Accessible.name: name

    HoverHandler {
        id: pointer
    }

    // The hover fill shows at once; the fill of the unfolded row comes and goes with the fold.
    background: Item {
        scale: row.contentItem.scale

        Rectangle {
            anchors.fill: parent
            radius: row.cornerRadius
            color: Theme.colors.backgroundHover
            visible: row.hovered && !row.isExpanded
        }

        Rectangle {
            objectName: "projectRowSelectedFill"
            anchors.fill: parent
            radius: row.cornerRadius
            color: Theme.colors.backgroundSelected
            opacity: row.isExpanded ? 1 : 0

            Behavior on opacity {
                NumberAnimation { duration: 150; easing.type: Easing.BezierSpline; easing.bezierCurve: row.easeOut }
            }
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => menu.popup(row, point.position.x, point.position.y)
    }
    Keys.onPressed: event => menu.popupOnMenuKey(event, row)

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
                NumberAnimation { duration: 150; easing.type: Easing.BezierSpline; easing.bezierCurve: row.easeOut }
            }
        }

        // The open and the closed folder lie on each other; the fold crossfades them.
        Item {
            id: folder
            width: 16
            height: 16
            anchors.left: chevron.right
            anchors.leftMargin: 6
            anchors.verticalCenter: parent.verticalCenter

            Repeater {
                model: [{symbol: "folder.fill", open: true}, {symbol: "folder", open: false}]

                SymbolIcon {
                    required property var modelData
                    objectName: modelData.open ? "projectFolderOpen" : "projectFolderClosed"
                    anchors.centerIn: parent
                    symbol: modelData.symbol
                    size: 13
                    color: Theme.colors.textSecondary
                    opacity: modelData.open === row.isExpanded ? 1 : 0

                    Behavior on opacity {
                        NumberAnimation { duration: 150; easing.type: Easing.BezierSpline; easing.bezierCurve: row.easeOut }
                    }
                }
            }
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
            shown: pointer.hovered || row.activeFocus || menuButton.activeFocus
            subject: row.name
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
