import QtQuick
import Ovri

// A 1 px divider in `borderSubtle`: horizontal (give it a width) or, with `vertical`, vertical.
Rectangle {
    property bool vertical: false

    implicitWidth: vertical ? 1 : 0
    implicitHeight: vertical ? 0 : 1
    color: Theme.colors.borderSubtle
}
