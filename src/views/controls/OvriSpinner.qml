import QtQuick
import Ovri

// A small spinning progress indicator: eight spokes fading round a circle. It turns only while `running`
// and visible, so a hidden spinner costs no frames.
Item {
    id: spinner

    property bool running: true
    property real size: 16
    property color color: Theme.colors.textSecondary
    readonly property bool animating: turning.running

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Animation
    Accessible.name: "In progress"

    Item {
        id: wheel
        anchors.fill: parent

        Repeater {
            model: 8

            Rectangle {
                required property int index

                x: (wheel.width - width) / 2
                width: Math.max(1.5, spinner.size * 0.12)
                height: spinner.size * 0.3
                radius: width / 2
                color: spinner.color
                opacity: 1 - index * 0.11
                transform: Rotation {
                    origin.x: width / 2
                    origin.y: wheel.height / 2
                    angle: -index * 45
                }
            }
        }
    }

    RotationAnimator {
        id: turning
        target: wheel
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
        running: spinner.running && spinner.visible
    }
}
