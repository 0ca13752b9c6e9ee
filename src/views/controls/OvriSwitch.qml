import QtQuick
import QtQuick.Templates as T
import Ovri

// An on/off switch tinted with the accent colour; a click or Space toggles it. The optional text stands
// to the right of the track.
T.Switch {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)
    padding: 0
    spacing: 8
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    opacity: enabled ? 1 : 0.5
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked

    indicator: Capsule {
        implicitWidth: 32
        implicitHeight: 18
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        objectName: "switchTrack"
        color: control.checked ? Theme.accentColor : Theme.colors.switchTrackOff

        Capsule {
            width: 14
            height: 14
            y: 2
            x: control.checked ? parent.width - width - 2 : 2
            color: FixedColors.white
            border.width: 1
            border.color: Theme.colors.borderSubtle

            Behavior on x {
                NumberAnimation { duration: 120; easing.type: Easing.OutCubic }
            }
        }

        FocusRing {
            shown: control.visualFocus
            cornerRadius: parent.radius
        }
    }

    contentItem: OvriText {
        leftPadding: control.indicator.width + control.spacing
        verticalAlignment: Text.AlignVCenter
        text: control.text
        visible: control.text !== ""
    }
}
