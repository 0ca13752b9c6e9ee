import QtQuick
import Ovri

// A chat on a project's page: a message symbol and the title only, on `backgroundSelected` when it is the
// open chat, else `backgroundHover` under the pointer.
PressableButton {
    id: row

    property string title
    property bool isActive: false

    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    text: title
    Accessible.name: title

    background: Rectangle {
        radius: 9
        color: row.isActive ? Theme.colors.backgroundSelected : row.hovered ? Theme.colors.backgroundHover : "transparent"
    }

    contentItem: Row {
        spacing: 8

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "message"
            size: 13
            color: Theme.colors.textSecondary
        }

        OvriText {
            anchors.verticalCenter: parent.verticalCenter
            width: row.availableWidth - 13 - 8
            text: row.title
            font: AppFont.system(14)
        }
    }
}
