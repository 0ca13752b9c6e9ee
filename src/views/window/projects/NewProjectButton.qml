import QtQuick
import Ovri

// "New project" as a capsule: outlined in `borderMedium` in the page header, filled with `textPrimary`
// (`prominent`) in the empty state.
PressableButton {
    id: button

    property bool prominent: false

    leftPadding: prominent ? 16 : 12
    rightPadding: prominent ? 16 : 12
    topPadding: prominent ? 9 : 7
    bottomPadding: prominent ? 9 : 7
    text: "New project"

    background: Rectangle {
        radius: height / 2
        color: button.prominent ? Theme.colors.textPrimary : "transparent"
        border.width: button.prominent ? 0 : 1
        border.color: Theme.colors.borderMedium
    }

    contentItem: Row {
        spacing: 6

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "plus"
            size: 12
            color: button.prominent ? Theme.colors.backgroundPrimary : Theme.colors.textPrimary
        }

        OvriText {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: AppFont.system(13, button.prominent ? Font.DemiBold : Font.Medium)
            color: button.prominent ? Theme.colors.backgroundPrimary : Theme.colors.textPrimary
        }
    }
}
