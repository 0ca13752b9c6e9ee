import QtQuick
import QtQuick.Layouts
import Ovri

// Asks before a generated program runs; allowing covers the rest of the chat.
ConfirmationCard {
    id: dialog

    property string path

    signal allowed()
    signal denied()

    objectName: "runConfirmationDialog"
    title: "Run generated code?"
    onDismissed: denied()

    DialogMessage {
        Layout.bottomMargin: 24
        before: "The model wants to run "
        name: dialog.path
        after: " on your computer, with your full user permissions and no sandbox — nothing is isolated from the rest of your system. Allowing this covers the rest of this conversation; a new chat asks again."
    }

    buttons: [
        Item { Layout.fillWidth: true },
        DialogButton {
            objectName: "denyButton"
            text: "Don't Run"
            style: "secondary"
            onClicked: dialog.denied()
        },
        DialogButton {
            objectName: "allowButton"
            text: "Allow for This Chat"
            onClicked: dialog.allowed()
        }
    ]
}
