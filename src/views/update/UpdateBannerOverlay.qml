import QtQuick
import QtQuick.Templates as T
import Ovri

// The update banner over the window while a version is on offer: in the bottom-right corner, 20 points in.
// It comes up from the bottom edge while it fades in, and leaves the same way when the offer is withdrawn,
// then says it has gone. It lies in the window's popup layer at this overlay's depth, so it stays in front
// of the dialogs, the palette and the share sheet and behind the confirmations, and takes its own clicks
// over them.
Item {
    id: overlay

    property UpdateOffer offer: UpdateOffer {}

    signal gone()

    T.Popup {
        id: frame
        parent: T.Overlay.overlay
        z: overlay.z
        x: parent ? parent.width - width - 20 : 0
        y: parent ? parent.height - height - 20 : 0
        width: banner.width
        height: banner.height
        padding: 0
        modal: false
        dim: false
        focus: false
        closePolicy: T.Popup.NoAutoClose
        visible: true

        UpdateBanner {
            id: banner
            y: slide
            height: implicitHeight
            version: overlay.offer.version
            releaseNotes: overlay.offer.releaseNotes
            updateState: overlay.offer.state
            fraction: overlay.offer.fraction
            failureMessage: overlay.offer.failureMessage
            onUpdateNowRequested: overlay.offer.updateNow()
            onNotNowRequested: overlay.offer.remindLater()
            onCancelRequested: overlay.offer.cancelDownload()

            // How far below its place the banner is: all the way out of the window while hidden.
            property real slide: height + 20
            opacity: 0

            states: State {
                name: "offered"
                when: overlay.offer.isOffered
                PropertyChanges { target: banner; slide: 0; opacity: 1 }
            }

            transitions: [
                Transition {
                    to: "offered"
                    NumberAnimation { properties: "slide,opacity"; duration: 450; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.23, 1, 0.32, 1, 1, 1] }
                },
                Transition {
                    from: "offered"
                    SequentialAnimation {
                        NumberAnimation { properties: "slide,opacity"; duration: 350; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.23, 1, 0.32, 1, 1, 1] }
                        ScriptAction { script: overlay.gone() }
                    }
                }
            ]
        }
    }
}
