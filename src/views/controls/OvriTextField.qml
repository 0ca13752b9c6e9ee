import QtQuick
import QtQuick.Templates as T
import Ovri

// A single-line text field: mono 14 in `textPrimary`, padded 12 left and right and 9 above and below, on
// `backgroundInputSecondary` with a 1 px `borderMedium` outline and radius 8; the placeholder in
// `textTertiary` while empty. Return emits `accepted`. Screen readers name it by `label`, the text shown
// above or beside it; while it takes the keys it carries the accent focus ring.
T.TextField {
    id: field

    // The visible text that names the field.
    property Item label

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding,
                            placeholder.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)
    leftPadding: 12
    rightPadding: 12
    topPadding: 9
    bottomPadding: 9
    font: AppFont.mono(14)
    color: Theme.colors.textPrimary
    placeholderTextColor: Theme.colors.textTertiary
    selectionColor: Qt.rgba(Theme.accentColor.r, Theme.accentColor.g, Theme.accentColor.b, 0.35)
    selectedTextColor: Theme.colors.textPrimary
    verticalAlignment: TextInput.AlignVCenter
    selectByMouse: true
    Accessible.name: label ? label.text : ""
    Accessible.description: placeholderText

    OvriText {
        id: placeholder
        objectName: "fieldPlaceholder"
        x: field.leftPadding
        y: field.topPadding
        width: field.width - field.leftPadding - field.rightPadding
        height: field.height - field.topPadding - field.bottomPadding
        text: field.placeholderText
        font: field.font
        color: field.placeholderTextColor
        verticalAlignment: Text.AlignVCenter
        visible: field.length === 0 && field.preeditText === ""
        Accessible.ignored: true
    }

    background: RoundedPanel {
        radius: 8
        color: Theme.colors.backgroundInputSecondary
        border.color: Theme.colors.borderMedium

        FocusRing {
            shown: field.activeFocus
            cornerRadius: 8
        }
    }
}
