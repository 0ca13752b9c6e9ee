import QtQuick
import Ovri

// "Label: value" in mono 11 across the panel: the label in the secondary colour, the value in the primary
// one, dimmed, both centred on the line. A label too long for the panel wraps onto further lines; neither
// part is cut short.
Row {
    id: line

    required property string label
    required property string value

    width: parent ? parent.width : implicitWidth
    spacing: 4

    OvriText {
        objectName: "metricLabel"
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, line.width - figure.implicitWidth - line.spacing)
        text: line.label + ":"
        font: AppFont.mono(11)
        color: Theme.colors.textSecondary
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }
    OvriText {
        id: figure
        anchors.verticalCenter: parent.verticalCenter
        text: line.value
        font: AppFont.mono(11)
        color: Theme.colors.textPrimary
        opacity: 0.75
    }
}
