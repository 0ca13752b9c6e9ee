import QtQuick
import Ovri

// A horizontal slice of a SettingsCard, for cards whose rows are the delegates of a list (so a long list
// builds only the rows in view): the card's fill and side outlines, with the rounded top edge of the card
// (`edge: "top"`), its rounded bottom edge (`edge: "bottom"`) or neither (the default).
Item {
    id: slice

    property string edge: "middle"

    clip: edge !== "middle"

    // The rounded edge's shape reaches past the slice's other edge, where it is cut off.
    Rectangle {
        readonly property real overhang: slice.edge === "middle" ? 0 : 11

        width: parent.width
        y: slice.edge === "bottom" ? -overhang : 0
        height: slice.height + overhang
        radius: slice.edge === "middle" ? 0 : 10
        color: Theme.colors.backgroundElevated
        border.width: slice.edge === "middle" ? 0 : 1
        border.color: Theme.colors.borderMedium
    }

    Rectangle {
        visible: slice.edge === "middle"
        width: 1
        height: parent.height
        color: Theme.colors.borderMedium
    }

    Rectangle {
        visible: slice.edge === "middle"
        x: parent.width - 1
        width: 1
        height: parent.height
        color: Theme.colors.borderMedium
    }
}
