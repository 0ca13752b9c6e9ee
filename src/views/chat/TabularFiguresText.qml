pragma ComponentBehavior: Bound
import QtQuick
import Ovri

// A short one-line text whose digits are all as wide as the widest digit of its font (tabular figures),
// so numbers of the same length line up; other characters keep their own width.
Row {
    id: figures

    required property string text
    property font font: AppFont.sans(15)
    property color color: Theme.colors.textSecondary

    readonly property real digitWidth: {
        let widest = 0
        for (let digit = 0; digit <= 9; ++digit)
            widest = Math.max(widest, metrics.advanceWidth(String(digit)))
        return widest
    }

    Accessible.role: Accessible.StaticText
    Accessible.name: text

    FontMetrics {
        id: metrics
        font: figures.font
    }

    Repeater {
        model: figures.text.split("")

        OvriText {
            required property string modelData

            readonly property bool isDigit: modelData >= "0" && modelData <= "9"

            width: isDigit ? figures.digitWidth : implicitWidth
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideNone
            text: modelData
            font: figures.font
            color: figures.color
        }
    }
}
