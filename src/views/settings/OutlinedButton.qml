import QtQuick
import Ovri

// A button drawn as a capsule outline: mono semibold 12 in `textPrimary` (or `destructive`), an optional
// symbol before the text and, while `busy`, a spinner there.
PressableButton {
    id: button

    property string symbol
    property bool busy: false
    property bool destructive: false
    property font labelFont: AppFont.mono(12, Font.DemiBold)
    horizontalPadding: 14
    verticalPadding: 7
    opacity: enabled ? 1 : 0.5

    contentItem: Row {
        spacing: button.busy ? 6 : 5

        OvriSpinner {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.busy
            running: button.busy
            size: 12
        }

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.symbol !== ""
            symbol: button.symbol !== "" ? button.symbol : "xmark"
            size: 12
            color: label.color
        }

        OvriText {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: button.labelFont
            color: button.destructive ? Theme.colors.destructive : Theme.colors.textPrimary
        }
    }

    background: Capsule {
        border.width: 1
        border.color: button.destructive
                      ? Qt.rgba(Theme.colors.destructive.r, Theme.colors.destructive.g, Theme.colors.destructive.b, 0.5)
                      : Theme.colors.borderMedium
    }
}
