import QtQuick
import Ovri

// "Label:" at the left and the value as a tinted capsule badge at the right, across the whole width.
Item {
    id: row

    required property string label
    required property string value
    required property color tint
    // The value's colour: the tint, unless that is too faint to read on the badge.
    property color textColor: tint

    implicitHeight: Math.max(caption.implicitHeight, badge.height)

    OvriText {
        id: caption
        anchors.verticalCenter: parent.verticalCenter
        text: row.label + ":"
        font: AppFont.mono(11)
        color: Theme.colors.textSecondary
    }

    Capsule {
        id: badge
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: badgeText.implicitWidth + 20
        height: badgeText.implicitHeight + 8
        color: Qt.rgba(row.tint.r, row.tint.g, row.tint.b, 0.16)

        OvriText {
            id: badgeText
            anchors.centerIn: parent
            text: row.value
            font: AppFont.mono(10, Font.DemiBold)
            objectName: "badgeText"
            color: row.textColor
        }
    }
}
