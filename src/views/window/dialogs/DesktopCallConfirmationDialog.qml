import QtQuick
import QtQuick.Layouts
import Ovri

// Asks before an action on the computer: once, for the rest of the chat, or not at all.
ConfirmationCard {
    id: dialog

    // {summary, detail (undefined when the action has none)}
    property var call
    readonly property bool hasDetail: call.detail !== undefined

    signal allowedOnce()
    signal allowedForChat()
    signal denied()

    objectName: "desktopCallConfirmationDialog"
    designedWidth: 460
    title: "Allow this action on your computer?"
    onDismissed: denied()

    OvriText {
        objectName: "desktopCallSummary"
        Layout.fillWidth: true
        Layout.bottomMargin: dialog.hasDetail ? 10 : 14
        text: dialog.call.summary
        wrapMode: Text.Wrap
        elide: Text.ElideNone
        font: AppFont.sans(15, Font.DemiBold)
    }

    Loader {
        Layout.fillWidth: true
        Layout.bottomMargin: 14
        active: dialog.hasDetail
        visible: active
        sourceComponent: ConfirmationTextBox {
            text: dialog.call.detail
            selectable: true
        }
    }

    OvriText {
        Layout.fillWidth: true
        Layout.bottomMargin: 22
        text: "This runs on your computer with your permissions — real, and not undone by closing the app (though deletions go to the Trash, so they're recoverable). \"Allow for This Chat\" stops the asking for the rest of this conversation."
        wrapMode: Text.Wrap
        elide: Text.ElideNone
        font: AppFont.sans(13)
        color: Theme.colors.textSecondary
    }

    buttons: [
        DialogButton {
            objectName: "denyButton"
            text: "Don't Allow"
            style: "secondary"
            onClicked: dialog.denied()
        },
        Item { Layout.fillWidth: true },
        DialogButton {
            objectName: "allowForChatButton"
            text: "Allow for This Chat"
            style: "secondary"
            onClicked: dialog.allowedForChat()
        },
        DialogButton {
            objectName: "allowButton"
            text: "Allow"
            onClicked: dialog.allowedOnce()
        }
    ]
}
