import QtQuick
import Ovri

// Read-only text the user can select and copy, for the places that ask for it; wraps at its width.
TextEdit {
    textFormat: TextEdit.PlainText
    readOnly: true
    selectByMouse: true
    wrapMode: TextEdit.Wrap
    color: Theme.colors.textPrimary
    selectionColor: Qt.rgba(Theme.accentColor.r, Theme.accentColor.g, Theme.accentColor.b, 0.35)
    selectedTextColor: Theme.colors.textPrimary
    font: AppFont.mono(13)
    activeFocusOnTab: false
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
