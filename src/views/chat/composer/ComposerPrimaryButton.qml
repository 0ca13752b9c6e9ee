import QtQuick
import Ovri

// The round send button (an arrow on `textPrimary`, faded while there is nothing to send), or the stop
// button on `destructive` while a reply is generating.
PressableButton {
    id: button

    property bool stops: false

    objectName: "composerPrimaryButton"
    text: stops ? "Stop" : "Send"
    implicitWidth: 36
    implicitHeight: 36

    background: Capsule {
        color: button.stops ? Theme.colors.destructive : Theme.colors.textPrimary
        opacity: button.enabled ? 1 : 0.35
    }

    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            symbol: button.stops ? "stop.fill" : "arrow.up"
            size: button.stops ? 13 : 16
            color: button.stops ? FixedColors.white : Theme.colors.backgroundPrimary
        }
    }
}
