import QtQuick
import Ovri

// A 28 by 28 icon button of the provider pages: one symbol, no chrome; `filled` puts it on a
// `backgroundInput` square of radius 6 (the models card's header buttons).
PressableButton {
    id: button

    property string symbol
    property color iconColor: Theme.colors.textSecondary
    property bool filled: false

    implicitWidth: 28
    implicitHeight: 28
    focusRingRadius: 6
    opacity: enabled ? 1 : 0.4
    Accessible.name: toolTip

    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            symbol: button.symbol
            size: 13
            color: button.iconColor
        }
    }

    background: Rectangle {
        radius: 6
        color: button.filled ? Theme.colors.backgroundInput : "transparent"
    }
}
