import QtQuick
import QtQuick.Controls.Basic
import Ovri

// A labelled multi-line field of the comparison: grows with its text up to `maxLines`, then scrolls.
// With `submits`, Return submits and Shift+Return starts a new line.
Rectangle {
    id: row

    required property string label
    required property string placeholder
    required property real fontSize
    required property int maxLines
    property string text
    property bool submits: false

    signal edited(string text)
    signal submitted()

    color: "transparent"
    implicitHeight: scroller.height + 20

    Text {
        x: 20
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        width: 60
        text: row.label
        font: AppFont.system(11, Font.DemiBold)
        color: Theme.colors.textTertiary
    }

    ScrollView {
        id: scroller
        x: 80 + 12
        y: 10
        width: parent.width - x - 12
        height: Math.min(field.implicitHeight, metrics.height * row.maxLines)
        // The text wraps, so it never scrolls sideways; a horizontal bar would lie over a one-line field and
        // take the presses meant for it.
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        TextArea {
            id: field
            objectName: row.objectName + "Field"
            padding: 0
            background: null
            wrapMode: TextArea.Wrap
            placeholderText: row.placeholder
            placeholderTextColor: Theme.colors.textTertiary
            color: Theme.colors.textPrimary
            selectionColor: Theme.accentColor
            font: AppFont.system(row.fontSize)
            text: row.text
            Accessible.name: row.label
            onTextChanged: if (text !== row.text) row.edited(text)
            Keys.onReturnPressed: event => {
                if (!row.submits || (event.modifiers & Qt.ShiftModifier)) {
                    event.accepted = false
                    return
                }
                row.submitted()
            }
        }
    }

    FontMetrics {
        id: metrics
        font: field.font
    }
}
