import QtQuick
import Ovri

// The "…" button at the end of a sidebar row that opens the row's menu: the symbol at 14, semibold look,
// in `textSecondary`, in a 22 by 17 frame that takes clicks only while `shown`. Screen readers hear "More"
// and what the row shows (`subject`).
PressableButton {
    id: button

    property bool shown: false
    property OvriMenu menu
    property string subject

    implicitWidth: 22
    implicitHeight: 17
    opacity: shown ? 1 : 0
    enabled: shown
    pressFeedback: false
    Accessible.name: subject !== "" ? "More: " + subject : "More"

    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            symbol: "ellipsis"
            size: 14
            color: Theme.colors.textSecondary
        }
    }

    onClicked: menu.popup(button, 0, button.height)
}
