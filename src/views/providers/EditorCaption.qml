import QtQuick
import Ovri

// A caption of the custom provider editor: sans 11, `textTertiary`, wrapped onto as many lines as it needs.
OvriText {
    font: AppFont.sans(11)
    color: Theme.colors.textTertiary
    wrapMode: Text.Wrap
    elide: Text.ElideNone
}
