import QtQuick
import Ovri

// The maker's square mark: the white glyph on a rounded square of the brand colour, the same in every
// palette and with every accent. The glyph sits slightly below the centre.
Item {
    id: mark

    property real size: 22

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Graphic
    Accessible.name: "Tavo"

    Rectangle {
        anchors.fill: parent
        radius: 0.28 * mark.size
        color: FixedColors.tavoAccent
    }

    TavoGlyph {
        objectName: "tavoMarkGlyph"
        width: 0.52 * mark.size
        height: 0.52 * mark.size
        x: (mark.size - width) / 2
        y: (mark.size - height) / 2 + 0.02 * mark.size
        color: "#FFFFFF"
    }
}
