import QtQuick
import Ovri

// A brand's logo on a round badge tinted with its colour, in the artwork that shows on the badge.
Item {
    id: badge

    required property string brand
    property real size: 40
    property url customImage: ""

    readonly property bool hasCustomImage: customImage.toString() !== ""

    objectName: "providerBadge"
    implicitWidth: size
    implicitHeight: size

    readonly property color accent: BrandLogos.accentColor(brand)

    Capsule {
        anchors.fill: parent
        color: Qt.rgba(badge.accent.r, badge.accent.g, badge.accent.b, 0.16)
        border.width: 1
        border.color: Theme.colors.borderSubtle
    }

    BrandLogoView {
        anchors.centerIn: parent
        brand: badge.brand
        size: badge.hasCustomImage ? badge.size : badge.size * 0.6
        customImage: badge.customImage
    }
}
