import QtQuick
import Ovri

// One shortcut: the action on the left, its keys in one cap at the right edge.
Item {
    id: row

    required property string action
    required property string keys
    required property bool isLast

    implicitHeight: 10 + Math.max(label.implicitHeight, cap.height) + 10 + (isLast ? 6 : 0)

    OvriText {
        id: label
        x: 18
        y: 10 + (cap.height - height) / 2
        text: row.action
    }

    Rectangle {
        id: cap
        objectName: "keyCap"
        x: row.width - 18 - width
        y: 10
        width: keysText.implicitWidth + 16
        height: keysText.implicitHeight + 6
        radius: 6
        color: Theme.colors.backgroundSubtle

        OvriText {
            id: keysText
            anchors.centerIn: parent
            text: row.keys
            font: AppFont.mono(12, Font.Medium)
            color: Theme.colors.textSecondary
        }
    }
}
