import QtQuick
import Ovri

// A quick range button: its title in mono 11 on a subtle capsule; all look alike whatever is selected.
PressableButton {
    id: button

    leftPadding: 12
    rightPadding: 12
    topPadding: 6
    bottomPadding: 6
    background: Capsule { color: Theme.colors.backgroundSubtle }
    contentItem: OvriText {
        text: button.text
        font: AppFont.mono(11, Font.Medium)
        opacity: 0.75
    }
}
