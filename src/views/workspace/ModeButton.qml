import QtQuick
import Ovri

// One mode of the workspace panel: its title on a `backgroundSelected` capsule while it is the current mode.
PressableButton {
    id: button

    required property bool isCurrent

    leftPadding: 10
    rightPadding: 10
    topPadding: 4
    bottomPadding: 4

    background: Capsule {
        color: button.isCurrent ? Theme.colors.backgroundSelected : "transparent"
    }

    contentItem: OvriText {
        text: button.text
        font: AppFont.system(11, Font.Medium)
        color: button.isCurrent ? Theme.colors.textPrimary : Theme.colors.textSecondary
    }
}
