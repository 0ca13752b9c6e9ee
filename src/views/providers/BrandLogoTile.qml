import QtQuick
import Ovri

// A brand's logo, 16 pt, centred on a 28 by 28 tile of `backgroundSubtle`, radius 8: the brand picker's
// button and rows.
Rectangle {
    id: tile

    property string brand

    objectName: "brandLogoTile"
    implicitWidth: 28
    implicitHeight: 28
    radius: 8
    color: Theme.colors.backgroundSubtle

    BrandLogoView {
        anchors.centerIn: parent
        brand: tile.brand
        size: 16
    }
}
