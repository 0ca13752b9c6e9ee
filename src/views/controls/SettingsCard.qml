import QtQuick
import Ovri

// A card of a settings page: its children stacked in a column on `backgroundElevated`, radius 10, with a
// 1 px `borderMedium` outline over them and a small shadow; no padding of its own (the content brings
// its own insets). Children take `width: parent.width` to span the card.
Item {
    id: card

    default property alias content: column.data

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Theme.colors.backgroundElevated

        CardShadow {
            cornerRadius: 10
            blur: 6
            offsetY: 2
        }
    }

    Column {
        id: column
        width: card.width
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: "transparent"
        border.width: 1
        border.color: Theme.colors.borderMedium
    }
}
