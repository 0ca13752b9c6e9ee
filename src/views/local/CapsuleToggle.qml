import QtQuick
import Ovri

// Options side by side on a `backgroundChip` capsule, the chosen one on `backgroundSelected`; the library
// source and the Hugging Face format. `rows` are [{value, text}]; a click reports `picked(value)`.
Capsule {
    id: capsule

    property var rows: []
    property string selection
    // The format toggle's smaller options (11 points, padded 10 by 5) rather than the source's.
    property bool compact: false

    signal picked(string value)

    implicitWidth: options.implicitWidth + 4
    implicitHeight: options.implicitHeight + 4
    color: Theme.colors.backgroundChip

    Row {
        id: options
        anchors.centerIn: parent
        spacing: 2

        Repeater {
            model: capsule.rows

            delegate: PressableButton {
                id: option

                required property var modelData
                readonly property bool chosen: modelData.value === capsule.selection

                objectName: "option_" + modelData.value
                text: modelData.text
                pressFeedback: false
                leftPadding: capsule.compact ? 10 : 12
                rightPadding: leftPadding
                topPadding: capsule.compact ? 5 : 6
                bottomPadding: topPadding
                Accessible.role: Accessible.RadioButton
                Accessible.checked: chosen
                onClicked: capsule.picked(modelData.value)

                contentItem: OvriText {
                    text: option.text
                    font: AppFont.mono(capsule.compact ? 11 : 12, Font.Medium)
                    color: option.chosen ? Theme.colors.textPrimary : Theme.colors.textSecondary
                }

                background: Capsule { color: option.chosen ? Theme.colors.backgroundSelected : "transparent" }
            }
        }
    }
}
