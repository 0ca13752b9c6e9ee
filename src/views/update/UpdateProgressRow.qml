import QtQuick
import Ovri

// A 5 point bar, its accent fill covering `fill` of the track, over a label. While `animatesFill`, a new
// fill slides to its width.
Column {
    id: row

    required property real fill
    required property string label
    property bool animatesFill: false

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

    OvriText {
        objectName: "updateProgressLabel"
        text: row.label
        font: AppFont.mono(12, Font.Medium)
        color: Theme.colors.textSecondary
    }
}
