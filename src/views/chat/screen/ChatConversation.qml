import QtQuick
import QtQuick.Layouts
import Ovri

// A chat with messages: the transcript, and below it the composer with the disclaimer.
ColumnLayout {
    id: conversation

    required property QtObject chat
    required property TranscriptRowModel rows

    spacing: 0

    TranscriptView {
        objectName: "transcript"
        Layout.fillWidth: true
        Layout.fillHeight: true
        model: conversation.rows
        activityText: conversation.chat.agentActivityText ?? ""
    }

    ComposerArea {
        Layout.fillWidth: true
    }
}
