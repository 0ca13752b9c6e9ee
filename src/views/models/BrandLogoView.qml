import QtQuick
import Ovri

// A maker's logo at a given size: its shipped image in the dark-scheme variant, else its fallback symbol.
Item {
    id: logo

    required property string source
    required property string fallbackSymbol
    property real size: 16

    implicitWidth: size
    implicitHeight: size

    Image {
        anchors.fill: parent
        visible: logo.source !== ""
        source: logo.source
        sourceSize: Qt.size(Math.ceil(logo.size * Screen.devicePixelRatio), Math.ceil(logo.size * Screen.devicePixelRatio))
        asynchronous: true
        fillMode: Image.PreserveAspectFit
    }

    SymbolIcon {
        anchors.fill: parent
        visible: logo.source === ""
        symbol: logo.fallbackSymbol
        size: logo.size
        color: Theme.colors.textSecondary
    }
}
