import QtQuick
import Ovri

// The composer's rounded panel: the pending attachments (while there are any), the message field and the
// row of the plus and primary buttons.
Item {
    id: pill

    required property QtObject viewModel
    required property ComposerState composerState
    property alias isFocused: field.isFocused
    property alias editorHeight: field.fieldHeight

    signal pickFile()

    implicitHeight: content.implicitHeight

    // Return and the primary button send through here: the field goes back to one line first.
    function send() {
        if (!composerState.canSend)
            return
        field.resetHeight()
        composerState.send()
    }

    RoundedPanel {
        anchors.fill: parent
        radius: 26
        color: Theme.colors.backgroundInput
        border.color: Theme.colors.borderSubtle

        CardShadow {
            cornerRadius: 26
            blur: 6
            offsetY: 2
            color: Qt.rgba(Theme.colors.shadowColor.r, Theme.colors.shadowColor.g, Theme.colors.shadowColor.b,
                           Theme.colors.shadowColor.a * 0.16)
        }
    }

    FocusRing {
        shown: field.showsFocusRing
        cornerRadius: 26
    }

    Column {
        id: content
        width: parent.width

        Loader {
            objectName: "pendingAttachmentsLoader"
            width: parent.width
            active: pill.composerState.hasPendingAttachments
            visible: active
            sourceComponent: PendingAttachmentsBar {
                topPadding: 14
                model: pill.viewModel.pendingAttachmentList
                onRemoveRequested: id => pill.viewModel.removePendingAttachment(id)
            }
        }

        GrowingMessageField {
            id: field
            x: 18
            width: parent.width - 36
            topPadding: 16
            text: pill.viewModel.inputText
            placeholder: pill.composerState.placeholder
            fontSize: 16
            onTextEdited: text => pill.viewModel.inputText = text
            onSendRequested: pill.send()
        }

        ComposerControlsRow {
            width: parent.width
            composerState: pill.composerState
            onPrimaryClicked: {
                if (pill.composerState.primaryStops)
                    pill.composerState.primaryAction()
                else
                    pill.send()
            }
            onPickFile: pill.pickFile()
            onPasteImage: pill.viewModel.pasteImageAttachment()
            onComingSoon: name => pill.composerState.showComingSoon(name)
        }
    }

    // The emptied field (a send took the text, or the user cleared it) is one line tall again.
    Connections {
        target: pill.viewModel
        function onInputTextChanged() {
            if (pill.viewModel.inputText === "")
                field.resetHeight()
        }
    }

    // Each time the pill is shown, the field asks for the keyboard a moment later.
    Timer {
        id: focusSoon
        interval: 300
        onTriggered: {
            AppFocus.activate()
            field.isFocused = true
        }
    }
    Component.onCompleted: if (visible) focusSoon.start()
    onVisibleChanged: if (visible) focusSoon.start()
}
