import QtQuick
import Ovri

// One project of the projects grid: folder, name and how many chats it holds, on a rounded card that
// lightens under the pointer. A click opens the project; a secondary click (or the Menu key or Shift+F10)
// offers "Rename" and "Delete".
PressableButton {
    id: card

    property string name
    property string chatCountText

    signal renameRequested()
    signal deleteRequested()

    padding: 14
    text: name
    Accessible.name: name

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => menu.popup(card, point.position.x, point.position.y)
    }
    Keys.onPressed: event => menu.popupOnMenuKey(event, card)

    background: Rectangle {
        radius: 12
        color: card.hovered ? Theme.colors.backgroundHover : Theme.colors.backgroundSubtle
        border.width: 1
        border.color: Theme.colors.borderSubtle
    }

    contentItem: Column {
        spacing: 10

        SymbolIcon {
            symbol: "folder.fill"
            size: 22
            color: Theme.colors.textSecondary
        }

        OvriText {
            width: parent.width
            text: card.name
            font: AppFont.system(14, Font.DemiBold)
        }

        OvriText {
            objectName: "chatCountText"
            width: parent.width
            text: card.chatCountText
            font: AppFont.system(12)
            color: Theme.colors.textTertiary
        }
    }

    OvriMenu {
        id: menu

        OvriMenuItem {
            text: "Rename"
            symbol: "pencil"
            onTriggered: card.renameRequested()
        }
        OvriMenuItem {
            text: "Delete"
            symbol: "trash"
            destructive: true
            onTriggered: card.deleteRequested()
        }
    }
}
