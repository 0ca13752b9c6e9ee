import QtQuick
import QtQuick.Layouts
import Ovri

// A dialog that takes a name: the field starts with `initialText` and takes the keyboard focus 0.05 s
// after the dialog shows. The button and Return submit only while `canSubmit(text)`; the owner gets the
// text trimmed, and the dialog closes.
ActionDialog {
    id: dialog

    property string initialText
    property string placeholder
    // Whether the typed text may be submitted.
    property var canSubmit: text => DialogText.canCreate(text)

    signal submitted(string text)

    function submit() {
        if (!canSubmit(field.text))
            return
        submitted(DialogText.trimmed(field.text))
        close()
    }

    confirmEnabled: canSubmit(field.text)
    onConfirmed: submit()

    OvriTextField {
        id: field
        objectName: "nameField"
        Layout.fillWidth: true
        text: dialog.initialText
        placeholderText: dialog.placeholder
        // The dialog's title is the only label it shows.
        Accessible.name: dialog.title
        onAccepted: dialog.submit()
    }

    Timer {
        interval: 50
        running: dialog.visible
        onTriggered: field.forceActiveFocus()
    }
}
