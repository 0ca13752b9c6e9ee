import QtQuick
import Ovri

// A field and its accent button side by side, as the plugin rows ask for a token or a client id: the
// button stays disabled, and Return does nothing, while the trimmed text is empty.
Item {
    id: inputRow

    property string fieldName
    property string buttonName
    property alias placeholder: inputField.placeholderText
    property string buttonTitle
    property bool masked: false
    property alias field: inputField
    readonly property bool hasText: inputField.text.trim() !== ""

    signal submitted()

    implicitHeight: Math.max(inputField.implicitHeight, button.implicitHeight)

    OvriTextField {
        id: inputField
        objectName: inputRow.fieldName
        anchors.verticalCenter: parent.verticalCenter
        width: button.x - 10
        echoMode: inputRow.masked ? TextInput.Password : TextInput.Normal
        font: AppFont.mono(13)
        background: RoundedPanel {
            radius: 8
            color: Theme.colors.backgroundInput
            border.color: Theme.colors.borderSubtle
        }
        onAccepted: {
            if (inputRow.hasText)
                inputRow.submitted()
        }
    }

    AccentButton {
        id: button
        objectName: inputRow.buttonName
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: inputRow.buttonTitle
        enabled: inputRow.hasText
        onClicked: inputRow.submitted()
    }
}
