import QtQuick
import Ovri

// A label and a usage bar with its percentage, or "Measuring…" until the first figure.
Item {
    id: row

    required property string label
    required property bool measured
    required property real fraction
    required property string percentText

    implicitHeight: Math.max(labelText.implicitHeight, 18) + 24

    OvriText {
        id: labelText
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        font: AppFont.mono(13, Font.Medium)
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        visible: row.measured

        UsageBar {
            anchors.verticalCenter: parent.verticalCenter
            fraction: row.fraction
        }

        OvriText {
            objectName: "usagePercent"
            width: 56
            horizontalAlignment: Text.AlignRight
            text: row.percentText
            color: Theme.colors.textSecondary
        }
    }

    OvriText {
        objectName: "measuringLabel"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        visible: !row.measured
        text: "Measuring…"
        font: AppFont.mono(12)
        color: Theme.colors.textTertiary
    }
}
