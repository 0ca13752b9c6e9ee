import QtQuick
import Ovri

// A 5 point bar, its accent fill covering `fill` of the track, over a label and, while `cancellable`, a
// "Cancel" button at the trailing edge. While `animatesFill`, a new fill slides to its width.
Column {
    id: row

    required property real fill
    required property string label
    property bool animatesFill: false
    property bool cancellable: false

    signal cancelRequested()

    spacing: 8

    Capsule {
        id: track
        objectName: "updateProgressTrack"
        width: row.width
        height: 5
        color: Theme.colors.backgroundSubtle

        Capsule {
            objectName: "updateProgressFill"
            width: track.width * Math.max(0, Math.min(1, row.fill))
            height: track.height
            color: Theme.accentColor

            Behavior on width {
                enabled: row.animatesFill
                NumberAnimation { duration: 300; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.77, 0, 0.175, 1, 1, 1] }
            }
        }
    }

    Item {
        width: row.width
        height: Math.max(label.implicitHeight, cancel.visible ? cancel.implicitHeight : 0)

        OvriText {
            id: label
            objectName: "updateProgressLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: row.label
            font: AppFont.mono(12, Font.Medium)
            color: Theme.colors.textSecondary
        }

        BorderedButton {
            id: cancel
            objectName: "updateCancelButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: row.cancellable
            text: "Cancel"
            Accessible.name: "Cancel the download"
            onClicked: row.cancelRequested()
        }
    }
}
