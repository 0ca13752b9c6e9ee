import QtQuick
import Ovri

// A 2 px accent ring just outside its parent, shown while `shown` (the parent's `visualFocus`: focus
// that came from the keyboard).
Rectangle {
    property bool shown: false
    property real cornerRadius: 0

    anchors.fill: parent
    anchors.margins: -3
    radius: cornerRadius > 0 ? cornerRadius + 3 : 0
    color: "transparent"
    border.width: 2
    border.color: Theme.accentColor
    visible: shown
    z: 1
}
