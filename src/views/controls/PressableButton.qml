import QtQuick
import QtQuick.Templates as T

// The base of every button the design draws itself: pointer hover, keyboard focus and an accessible name;
// while pressed its content shrinks slightly (no colour change), unless `pressFeedback` is off.
T.AbstractButton {
    id: button

    property bool pressFeedback: true

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text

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
}
