import QtQuick
import Ovri

// The update banner over the window while a version is on offer: in the bottom-right corner, 20 points in,
// sliding up from the bottom edge while it fades in.
Item {
    id: overlay

    property UpdateOffer offer: UpdateOffer {}

    UpdateBanner {
        id: banner
        anchors.right: parent.right
        anchors.rightMargin: 20
        y: overlay.height - height - 20 + slide
        height: implicitHeight
        version: overlay.offer.version
        releaseNotes: overlay.offer.releaseNotes
        updateState: overlay.offer.state
        fraction: overlay.offer.fraction
        failureMessage: overlay.offer.failureMessage
        onUpdateNowRequested: overlay.offer.updateNow()
        onNotNowRequested: overlay.offer.remindLater()

        property real slide: height + 20
        opacity: 0

        ParallelAnimation {
            running: true
            NumberAnimation { target: banner; property: "slide"; to: 0; duration: 450; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.23, 1, 0.32, 1, 1, 1] }
            NumberAnimation { target: banner; property: "opacity"; to: 1; duration: 450; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.23, 1, 0.32, 1, 1, 1] }
        }
    }
}
