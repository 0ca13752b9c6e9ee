import QtQuick
import Ovri

// A label and its value at the right edge.
Item {
    id: row

    required property string label
    required property string value

    implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight) + 24

    OvriText {
        id: labelText
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        font: AppFont.mono(13, Font.Medium)
    }

    OvriText {
        id: valueText
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, row.width - labelText.implicitWidth - 48)
        horizontalAlignment: Text.AlignRight
        text: row.value
        color: Theme.colors.textSecondary
    }
}
