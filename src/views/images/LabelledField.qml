import QtQuick
import QtQuick.Layouts
import Ovri

// A label (mono 11, `textSecondary`) over a text field in mono 13, 4 apart; `echoMode` masks typed keys.
ColumnLayout {
    id: field

    property string label
    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property alias echoMode: input.echoMode
    property alias fieldObjectName: input.objectName

    signal edited(string text)

    spacing: 4

    OvriText {
        id: caption
        text: field.label
        font: AppFont.mono(11)
        color: Theme.colors.textSecondary
    }

    OvriTextField {
        id: input
        Layout.fillWidth: true
        font: AppFont.mono(13)
        label: caption
        onTextEdited: field.edited(text)
    }
}
