import QtQuick
import Ovri

// A 90 x 6 capsule track in `borderMedium`, filled from the left in the accent colour by `fraction`
// (held within 0 to 1).
Capsule {
    id: bar

    property real fraction: 0

    implicitWidth: 90
    implicitHeight: 6
    color: Theme.colors.borderMedium

    Capsule {
        height: parent.height
        width: parent.width * Math.max(0, Math.min(1, bar.fraction))
        visible: width > 0
        color: Theme.accentColor

        Behavior on width {
            NumberAnimation { duration: 250; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.23, 1, 0.32, 1, 1, 1] }
        }
    }
}
