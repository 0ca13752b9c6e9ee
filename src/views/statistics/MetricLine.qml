import QtQuick
import Ovri

// "Label: value" in mono 11 across the panel: the label in the secondary colour, the value in the primary
// one, dimmed. A label too long for the panel is cut short, never the value.
Row {
    id: line

    required property string label
    required property string value

    width: parent ? parent.width : implicitWidth
    spacing: 4

    OvriText {
        width: Math.min(implicitWidth, line.width - figure.implicitWidth - line.spacing)
        text: line.label + ":"
        font: AppFont.mono(11)
        color: Theme.colors.textSecondary
    }
    OvriText {
        id: figure
        text: line.value
        font: AppFont.mono(11)
        color: Theme.colors.textPrimary
        opacity: 0.75
    }
}
