import QtQuick
import Ovri

// Who made a model: its brand's round badge, or, with no brand, a box in a thin circle with a tooltip
// saying that no single company is credited.
Item {
    id: badge

    // A brand's raw value, or empty.
    required property string brand
    property real size: 26

    implicitWidth: size
    implicitHeight: size

    ProviderBadge {
        anchors.fill: parent
        visible: badge.brand !== ""
        brand: badge.brand
        size: badge.size
    }

    Rectangle {
        anchors.fill: parent
        visible: badge.brand === ""
        radius: width / 2
        color: Theme.colors.backgroundChipSecondary
        border.width: 1
        border.color: Theme.colors.borderSubtle

        SymbolIcon {
            anchors.centerIn: parent
            symbol: "shippingbox"
            size: badge.size * 0.42
            color: Theme.colors.textTertiary
        }

        HoverHandler { id: hover }

        Loader {
            active: hover.hovered
            sourceComponent: Item {
                OvriToolTip {
                    parent: generic
                    visible: true
                    text: "No single company credited — a community or research release"
                }
            }
        }
    }
}
