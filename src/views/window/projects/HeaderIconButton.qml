import QtQuick
import Ovri

// The back and "…" buttons of a project's page: the symbol at 14 in `textSecondary`, centred in a 28 by
// 28 square that takes clicks.
PressableButton {
    id: button

    property string symbol

    implicitWidth: 28
    implicitHeight: 28

    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            symbol: button.symbol
            size: 14
            color: Theme.colors.textSecondary
        }
    }
}
