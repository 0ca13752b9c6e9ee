import QtQuick
import QtQuick.Templates as T
import Ovri

// The base of every button the design draws itself: pointer hover, keyboard focus (with a ring while it
// came from the keyboard), an accessible name and an optional tooltip; while pressed its content shrinks
// slightly (no colour change), unless `pressFeedback` is off. Return and Enter act as a click, as Space
// does.
T.AbstractButton {
    id: button

    property bool pressFeedback: true
    property string toolTip
    // The corner radius of the focus ring; a capsule by default.
    property real focusRingRadius: height / 2
    // How far the focus ring stands outside the button.
    property real focusRingOutset: 3

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.description: toolTip
    Keys.onReturnPressed: clickFromKeyboard()
    Keys.onEnterPressed: clickFromKeyboard()

    function clickFromKeyboard() {
        if (checkable)
            toggle()
        clicked()
    }

    contentItem: Item {}

    Binding {
        target: button.contentItem
        property: "scale"
        value: button.pressFeedback && button.down ? 0.98 : 1
    }

    Behavior on contentItem.scale {
        enabled: button.pressFeedback
        NumberAnimation {
            duration: 120
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.23, 1, 0.32, 1, 1, 1]
        }
    }

    FocusRing {
        shown: button.visualFocus
        cornerRadius: button.focusRingRadius
        outset: button.focusRingOutset
    }

    // The tooltip exists only while the pointer is over a button that has one: one per window at a time.
    Loader {
        active: button.toolTip !== "" && button.hovered
        sourceComponent: Item {
            OvriToolTip {
                parent: button
                text: button.toolTip
                visible: true
            }
        }
    }
}
