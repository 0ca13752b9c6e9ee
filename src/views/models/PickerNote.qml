import QtQuick
import Ovri

// A note under a provider group's header: no models, or the provider is turned off.
Item {
    id: note

    required property string text

    objectName: "pickerNote"
    implicitHeight: label.implicitHeight + 8

    Text {
        id: label
        x: 8
        width: parent.width - 16
        text: note.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFont.mono(12)
        color: Theme.colors.textTertiary
    }
}
