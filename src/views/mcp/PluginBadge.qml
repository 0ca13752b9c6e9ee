import QtQuick
import Ovri

// The 36 × 36 tile of a plugin row: the service's logo, or a puzzle piece when there is none.
Rectangle {
    id: badge

    required property string logoName
    readonly property string artwork: BrandLogos.logoSource(logoName, Theme.isDark)

    implicitWidth: 36
    implicitHeight: 36
    radius: 8
    color: Qt.rgba(1, 1, 1, 0.08)
    border.width: 1
    border.color: Theme.colors.borderSubtle

    Image {
        anchors.centerIn: parent
        visible: badge.artwork !== ""
        width: 20
        height: 20
        source: badge.artwork
        sourceSize: Qt.size(40, 40)
        fillMode: Image.PreserveAspectFit
        smooth: true
        antialiasing: true
    }

    SymbolIcon {
        anchors.centerIn: parent
        visible: badge.artwork === ""
        symbol: "puzzlepiece.extension"
        size: 13
        color: Theme.colors.textTertiary
    }
}
