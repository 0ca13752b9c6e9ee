import QtQuick
import QtQuick.Layouts
import Ovri

// The paragraph of a delete dialog: `before` and `after` in `textSecondary` around the name in
// `textPrimary` and bold; sans 14, wrapping over as many lines as it needs.
OvriText {
    property string before
    property string name
    property string after

    Layout.fillWidth: true
    textFormat: Text.StyledText
    wrapMode: Text.Wrap
    elide: Text.ElideNone
    font: AppFont.sans(14)
    color: Theme.colors.textSecondary
    text: DialogText.escaped(before) + "<b><font color=\"" + Theme.colors.textPrimary + "\">"
          + DialogText.escaped(name) + "</font></b>" + DialogText.escaped(after)
    Accessible.name: before + name + after
}
