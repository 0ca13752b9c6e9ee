import QtQuick
import QtQuick.Templates as T
import Ovri

// A modal card centred over the whole window: 420 wide, 24 of padding, radius 20, on a backdrop of
// `backgroundOverlay` that closes it when clicked. It grows from 0.94 and fades in over 0.18 s ease-out;
// it disappears at once. While shown it is a modal layer: it has the keys, Escape closes it (as its cancel
// does) whatever its `closePolicy`, and the focus returns to the control that opened it when it goes. Put
// it in a Loader that is active only while it is shown.
T.Popup {
    id: dialog

    property real cardRadius: 20
    property int shadowBlur: 40
    property real shadowOffset: 16

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: 420
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
    padding: 24
    modal: true
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnReleaseOutside
    ModalLayer.open: visible
    ModalLayer.onEscapePressed: close()

    T.Overlay.modal: Rectangle {
        objectName: "dialogBackdrop"
        color: Theme.colors.backgroundOverlay
    }

    background: CardFrame {
        radius: dialog.cardRadius
        shadowBlur: dialog.shadowBlur
        shadowOffset: dialog.shadowOffset
    }

    enter: Transition {
        NumberAnimation {
            property: "scale"
            from: 0.94
            to: 1
            duration: 180
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
        }
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: 180
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
        }
    }
}
