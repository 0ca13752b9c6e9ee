import QtQuick
import Ovri

// Every text the views show: plain text (never rich), `textPrimary`, the mono face at 13 unless the
// caller sets a font, cut off with "…" when it does not fit. Screen readers do not hear it while it is
// empty.
Text {
    textFormat: Text.PlainText
    color: Theme.colors.textPrimary
    font: AppFont.mono(13)
    elide: Text.ElideRight
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    Accessible.ignored: text === ""
}
