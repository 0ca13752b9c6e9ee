import QtQuick
import Ovri

// A brand's logo on a 28 by 28 tile of `backgroundSubtle`, radius 8: the brand picker's button and rows.
Rectangle {
    id: tile

    property string brand

    implicitWidth: 28
    implicitHeight: 28
    radius: 8
    color: Theme.colors.backgroundSubtle
}
