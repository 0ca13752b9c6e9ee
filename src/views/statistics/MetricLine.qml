import QtQuick
import Ovri

// "Label: value" in mono 11: the label in the secondary colour, the value in the primary one, dimmed.
Row {
    id: line

    required property string label
    required property string value

    spacing: 4

    OvriText {
        text: line.label + ":"
        font: AppFont.mono(11)
        color: Theme.colors.textSecondary
    }
    OvriText {
        text: line.value
        font: AppFont.mono(11)
        color: Theme.colors.textPrimary
        opacity: 0.75
    }
}
