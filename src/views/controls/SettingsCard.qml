import QtQuick
import Ovri

// A card of a settings page: its children stacked in a column on `backgroundElevated`, cut to radius 10,
// with a 1 px `borderMedium` outline over them and a small shadow; no padding of its own (the content
// brings its own insets). Children take `width: parent.width` to span the card.
Item {
    id: card

    default property alias content: column.data
    // What the card stands on, shown in its cut corners.
    property color backdropColor: Theme.colors.backgroundPrimary

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Theme.colors.backgroundElevated
    }

    Column {
        id: column
        width: card.width
        clip: true
    }

    // Renderers clip only to rectangles: the content is cut to the rounded corners by covering what lies
    // outside them with the backdrop, and the shadow is laid over that, around the card.
    BorderImage {
        anchors.fill: parent
        source: "image://cornercover/10/" + card.backdropColor.toString().substring(1)
        border.left: 10
        border.right: 10
        border.top: 10
        border.bottom: 10
    }

    CardShadow {
        cornerRadius: 10
        blur: 6
        offsetY: 2
        overCard: true
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: "transparent"
        border.width: 1
        border.color: Theme.colors.borderMedium
    }
}
