import QtQuick
import Ovri

// One row of the file explorer: indented 12 per level; a folder with its chevron and folder symbol, a file
// with its type's symbol; the name; a pulsing dot while the file is written. Selected rows are filled with
// `backgroundSelected`, others with `backgroundHover` under the pointer.
PressableButton {
    id: row

    required property string name
    required property string path
    required property string symbol
    required property bool isFolder
    required property int depth
    required property bool isCollapsed
    required property bool isSelected
    required property bool isStreaming

    objectName: "treeRow:" + path
    text: name
    pressFeedback: false
    focusRingRadius: 5
    leftPadding: 5
    rightPadding: 5
    topPadding: 3.5
    bottomPadding: 3.5

    background: Rectangle {
        radius: 5
        color: row.isSelected ? Theme.colors.backgroundSelected
                              : row.hovered ? Theme.colors.backgroundHover : "transparent"
    }

    contentItem: Row {
        spacing: 5

        Item {
            width: row.depth * 12
            height: 1
        }

        Item {
            width: 10
            height: parent.height

            SymbolIcon {
                visible: row.isFolder
                anchors.centerIn: parent
                symbol: "chevron.right"
                size: 8
                color: Theme.colors.textTertiary
                rotation: row.isCollapsed ? 0 : 90
            }
        }

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: row.isFolder ? (row.isCollapsed ? "folder" : "folder.fill") : row.symbol
            size: 10
            color: Theme.colors.textSecondary
        }

        OvriText {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, row.availableWidth - x - (dot.visible ? dot.width + 5 : 0))
            text: row.name
            font: AppFont.system(12)
            color: row.isSelected ? Theme.colors.textPrimary : Theme.colors.textSecondary
        }

        StreamingDot {
            id: dot
            anchors.verticalCenter: parent.verticalCenter
            visible: row.isStreaming
        }
    }
}
