import QtQuick
import Ovri

// The 36 × 36 tile of a plugin row: the service's mark in the palette's text colour, so it shows in
// both palettes, or a puzzle piece when no mark ships for it.
Rectangle {
    id: badge

    required property string logoName
    readonly property bool hasLogo: BrandLogos.hasLogo(logoName)

    objectName: "pluginBadge"
    implicitWidth: 36
    implicitHeight: 36
    radius: 8
    color: Qt.rgba(1, 1, 1, 0.08)
    border.width: 1
    border.color: Theme.colors.borderSubtle

    Loader {
        anchors.centerIn: parent
        active: badge.hasLogo
        sourceComponent: ServiceMark {
            objectName: "serviceLogo"
            name: badge.logoName
            size: 20
        }
    }

    SymbolIcon {
        objectName: "puzzlePiece"
        anchors.centerIn: parent
        visible: !badge.hasLogo
        symbol: "puzzlepiece.extension"
        size: 13
        color: Theme.colors.textTertiary
    }
}
