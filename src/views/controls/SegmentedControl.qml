import QtQuick
import Ovri

// A row of equal segments on a `backgroundInputSecondary` track, the chosen one raised on
// `backgroundSelected`. `rows` are [{value, text}] in order; a click reports `picked(value)`.
Rectangle {
    id: control

    property var rows: []
    property string selection

    signal picked(string value)

    implicitHeight: 30
    radius: 8
    color: Theme.colors.backgroundInputSecondary

    Row {
        anchors.fill: parent
        anchors.margins: 2

        Repeater {
            model: control.rows

            delegate: PressableButton {
                id: segment

                required property var modelData
                readonly property bool chosen: modelData.value === control.selection

                objectName: "segment_" + modelData.value
                width: (control.width - 4) / Math.max(control.rows.length, 1)
                height: parent.height
                text: modelData.text
                focusRingRadius: 6
                pressFeedback: false
                Accessible.role: Accessible.RadioButton
                Accessible.checked: chosen
                onClicked: control.picked(modelData.value)

                contentItem: OvriText {
                    text: segment.text
                    font: AppFont.mono(12, segment.chosen ? Font.DemiBold : Font.Regular)
                    color: segment.chosen ? Theme.colors.textPrimary : Theme.colors.textSecondary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }

                background: Rectangle {
                    radius: 6
                    color: segment.chosen ? Theme.colors.backgroundSelected : "transparent"
                }
            }
        }
    }
}
