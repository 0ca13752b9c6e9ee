import QtQuick
import QtQuick.Layouts
import Ovri

// Asks before a tool of a connected service is called, showing the arguments the model wrote.
ConfirmationCard {
    id: dialog

    // {serverDisplayName, tool, argumentsJSON}
    property var call

    signal allowed()
    signal denied()

    objectName: "mcpCallConfirmationDialog"
    title: "Run this " + call.serverDisplayName + " action?"
    onDismissed: denied()

    DialogMessage {
        Layout.bottomMargin: 14
        before: "The model wants to call "
        name: dialog.call.tool
        after: " on your connected " + dialog.call.serverDisplayName
               + " account. This happens for real — nothing here is sandboxed or reversible by closing the app."
    }

    ConfirmationTextBox {
        Layout.bottomMargin: 24
        text: DialogText.prettyArguments(dialog.call.argumentsJSON)
    }

    buttons: [
        Item { Layout.fillWidth: true },
        DialogButton {
            objectName: "denyButton"
            text: "Don't Allow"
            style: "secondary"
            onClicked: dialog.denied()
        },
        DialogButton {
            objectName: "allowButton"
            text: "Allow"
            onClicked: dialog.allowed()
        }
    ]
}
