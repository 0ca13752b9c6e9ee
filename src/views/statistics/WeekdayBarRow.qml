import QtQuick
import Ovri

// One weekday: its label, a bar on a track (the busiest weekday fills the track; a bar is at least 8 wide)
// and its count.
Item {
    id: row

    required property string label
    required property int count
    required property real fraction

    implicitHeight: 16

    OvriText {
        id: caption
        width: 28
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        font: AppFont.mono(12)
        color: Theme.colors.textSecondary
    }

    Capsule {
        id: track
        x: caption.width + 10
        width: row.width - caption.width - figure.width - 20
        height: 8
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.colors.backgroundSubtle

        Capsule {
            objectName: "weekdayBar"
            visible: row.count >= 1
            width: Math.max(8, track.width * row.fraction)
            height: parent.height
            color: Qt.rgba(Theme.accentColor.r, Theme.accentColor.g, Theme.accentColor.b, 0.85)
        }
    }

    OvriText {
        id: figure
        width: 20
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignRight
        text: row.count
        font: AppFont.mono(12)
        color: Theme.colors.textSecondary
    }
}
