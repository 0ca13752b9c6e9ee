import QtQuick
import QtQuick.Templates as T
import Ovri

// A short help text under its parent after the pointer rests on it: mono 11 on a popover-coloured panel.
// PressableButton builds one only while a button with a `toolTip` is under the pointer.
T.ToolTip {
    id: tip

    x: parent ? (parent.width - implicitWidth) / 2 : 0
    y: parent ? parent.height + 6 : 0
    // Long texts wrap at 320.
    implicitWidth: Math.min(320, Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding))
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
    margins: 6
    leftPadding: 8
    rightPadding: 8
    topPadding: 4
    bottomPadding: 4
    delay: 600
    font: AppFont.mono(11)
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent

    contentItem: OvriText {
        text: tip.text
        font: tip.font
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }

    background: RoundedPanel {
        radius: 6
        color: Theme.colors.backgroundPopover
    }
}
