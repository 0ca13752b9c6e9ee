import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Ovri

// The arguments or the command of a confirmation, shown whole: mono 12 on `backgroundInput`, at most
// 140 high; a longer text scrolls inside the box.
Rectangle {
    id: box

    property string text
    property bool selectable: false

    objectName: "confirmationTextBox"

    Layout.fillWidth: true
    // The text's own padding of 10 is part of its implicit height.
    implicitHeight: Math.min(140, content.implicitHeight)
    radius: 8
    color: Theme.colors.backgroundInput
    border.width: 1
    border.color: Theme.colors.borderSubtle
    clip: true

    ScrollView {
        id: scroll
        objectName: "confirmationTextScroll"
        anchors.fill: parent
        ScrollBar.vertical.policy: content.implicitHeight > 140 ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        contentWidth: availableWidth

        TextEdit {
            id: content
            objectName: "confirmationText"
            width: scroll.availableWidth
            padding: 10
            text: box.text
            readOnly: true
            selectByMouse: box.selectable
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            font: AppFont.mono(12)
            color: Theme.colors.textSecondary
            selectionColor: Qt.rgba(Theme.accentColor.r, Theme.accentColor.g, Theme.accentColor.b, 0.35)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
