import QtQuick
import Ovri

// Who made a model: its brand's round badge, or, with no brand, a box in a thin circle with a tooltip
// saying that no single company is credited. Only the one shown is made.
Item {
    id: badge

    // A brand's raw value, or empty.
    required property string brand
    property real size: 26

    implicitWidth: size
    implicitHeight: size

    Loader {
        anchors.fill: parent
        sourceComponent: badge.brand !== "" ? brandBadge : genericBadge
    }

    Component {
        id: brandBadge

        ProviderBadge {
            brand: badge.brand
            size: badge.size
        }
    }

    Component {
        id: genericBadge

        Rectangle {
            id: generic

            objectName: "genericOriginBadge"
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
                        objectName: "genericOriginToolTip"
                        parent: generic
                        visible: true
                        text: "No single company credited — a community or research release"
                    }
                }
            }
        }
    }
}
