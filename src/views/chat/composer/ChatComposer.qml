import QtQuick
import Ovri

// The input area at the foot of the chat: the setup hint and the notice when they apply, above the pill
// with the pending attachments, the growing message field, the plus button and the send/stop button.
// Everything it edits belongs to `viewModel`, the chat view model.
Column {
    id: composer

    required property QtObject viewModel
    // Where "Add photos & files" asks for a file; tests give their own.
    property FileChooser fileChooser: DialogFileChooser { window: composer.Window.window }
    // The message field's keyboard focus request, and its height.
    property alias isFocused: pill.isFocused
    property alias editorHeight: pill.editorHeight

    spacing: 8

    ComposerState {
        id: composerState
        viewModel: composer.viewModel
    }

    Connections {
        target: composer.fileChooser
        function onChosen(path) { composerState.attachChosenFile(path) }
        function onFailed(description) { composerState.showChooserFailure(description) }
    }

    ComposerNoticeRow {
        objectName: "composerSetupHint"
        width: parent.width
        visible: composerState.showsSetupHint
        symbol: "key.fill"
        text: "Set up a model provider in Settings to start chatting — Tavo, your own API key, or a local model."
    }

    ComposerNoticeRow {
        objectName: "composerNotice"
        width: parent.width
        visible: composer.viewModel.composerNotice !== undefined
        symbol: "info.circle"
        text: composer.viewModel.composerNotice ?? ""
    }

    ComposerPill {
        id: pill
        width: parent.width
        viewModel: composer.viewModel
        composerState: composerState
        onPickFile: composer.fileChooser.open()
    }
}
