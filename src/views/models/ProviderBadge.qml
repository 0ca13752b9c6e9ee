import QtQuick
import Ovri

// A provider's round badge: its own logo when the user gave it one, else its brand's logo on a disc.
Item {
    id: badge

    required property string logoSource
    required property string fallbackSymbol
    property string customLogoSource: ""
    property real size: 22

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.colors.backgroundSubtle
        visible: badge.customLogoSource === ""

        BrandLogoView {
            anchors.centerIn: parent
            size: Math.round(badge.size * 0.6)
            source: badge.logoSource
            fallbackSymbol: badge.fallbackSymbol
        }
    }

    Image {
        anchors.fill: parent
        visible: badge.customLogoSource !== ""
        source: badge.customLogoSource
        sourceSize: Qt.size(Math.ceil(badge.size * Screen.devicePixelRatio), Math.ceil(badge.size * Screen.devicePixelRatio))
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
    }
}
