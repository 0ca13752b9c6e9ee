import QtQuick
import QtQuick.Layouts
import Ovri

// A chat with messages: the transcript, and below it the composer with the disclaimer. Page Up and Page
// Down that the composer leaves (the message field's among them) scroll the transcript.
ColumnLayout {
    id: conversation

    required property QtObject chat
    required property TranscriptRowModel rows

    signal openWorkspaceFileRequested(string path)

    spacing: 0

    Keys.onPressed: event => event.accepted = transcript.scrollByKey(event, false)

    TranscriptView {
        id: transcript
        objectName: "transcript"
        Layout.fillWidth: true
        Layout.fillHeight: true
        model: conversation.rows
        chat: conversation.chat
        onOpenWorkspaceFileRequested: path => conversation.openWorkspaceFileRequested(path)
        activityText: conversation.chat.agentActivityText ?? ""
    }

    ComposerArea {
        Layout.fillWidth: true
        chat: conversation.chat
    }
}
