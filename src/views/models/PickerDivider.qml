import QtQuick
import Ovri

// The thin line between the picker's sections.
Item {
    implicitHeight: 13

    SeparatorLine {
        x: 8
        y: 6
        width: parent.width - 16
    }
}
