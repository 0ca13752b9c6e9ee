import QtQuick
import Ovri

// A 2 px accent ring `outset` outside its parent (just outside by default; 0 keeps it inside, where a
// clipping list would cut it), shown while `shown` (the parent's `visualFocus`: focus that came from the
// keyboard). The ring is made only while shown: every button carries one, and a
// rounded shape costs its drawing even while hidden.
Item {
    id: ring
    objectName: "focusRing"

    property bool shown: false
    property real cornerRadius: 0
    property real outset: 3

    anchors.fill: parent
    anchors.margins: -outset
    z: 1

    Loader {
        anchors.fill: parent
        active: ring.shown
        sourceComponent: Rectangle {
            radius: ring.cornerRadius > 0 ? ring.cornerRadius + ring.outset : 0
            color: "transparent"
            border.width: 2
            border.color: Theme.accentColor
        }
    }
}
