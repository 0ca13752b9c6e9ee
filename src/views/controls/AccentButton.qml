import QtQuick
import Ovri

// The main action of a settings card: the title in mono semibold 13 on a capsule of the accent colour
// (0.9 while the pointer is over it), made just dark enough for its label: black text on the white
// accent, white on every other. No press feedback; half opacity while disabled.
PressableButton {
    id: button

    pressFeedback: false
    leftPadding: 16
    rightPadding: 16
    topPadding: 7
    bottomPadding: 7
    font: AppFont.mono(13, Font.DemiBold)
    opacity: enabled ? 1 : 0.5

    contentItem: OvriText {
        objectName: "accentButtonLabel"
        text: button.text
        font: button.font
        color: Theme.accentLabel
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Capsule {
        objectName: "accentButtonFill"
        color: Theme.accentFill
        opacity: button.hovered ? 0.9 : 1
    }
}
