import QtQuick
import Ovri

// A plain button: only its title, in `font` and `textColor`, with no chrome around it.
PressableButton {
    id: button

    property color textColor: Theme.colors.textSecondary

    font: AppFont.mono(13, Font.Medium)
    implicitHeight: 28
    focusRingRadius: 6

    contentItem: OvriText {
        text: button.text
        font: button.font
        color: button.textColor
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideNone
    }
}
