import QtQuick
import Ovri

// A 2 px accent ring just outside its parent, shown while `shown` (the parent's `visualFocus`: focus
// that came from the keyboard). The ring is made only while shown: every button carries one, and a
// rounded shape costs its drawing even while hidden.
Item {
    id: ring

    property bool shown: false
    property real cornerRadius: 0

    anchors.fill: parent
    anchors.margins: -3
    z: 1

    Loader {
        anchors.fill: parent
        active: ring.shown
        sourceComponent: Rectangle {
            radius: ring.cornerRadius > 0 ? ring.cornerRadius + 3 : 0
            color: "transparent"
            border.width: 2
            border.color: Theme.accentColor
        }
    }
}
