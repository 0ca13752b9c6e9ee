import QtQuick
import QtQuick.Layouts
import Ovri

// The screen of the open chat: the top bar, then either the greeting of a new chat or the transcript
// with the composer below it. Everything comes from the chat view model; the screen stores nothing.
Rectangle {
    id: screen

    required property QtObject chat
    property bool isSidebarCollapsed: false

    signal expandSidebar()
    signal openProviderSettings(string pageId)

    objectName: "chatScreen"
    color: Theme.colors.backgroundPrimary

    TranscriptRowModel {
        id: transcriptRows
        sourceModel: screen.chat ? screen.chat.messageList : null
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The top bar's place: 10 above it, 50 high.
        Item {
            objectName: "chatTopBar"
            Layout.fillWidth: true
            Layout.topMargin: 10
            Layout.preferredHeight: 50
        }

        Loader {
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: transcriptRows.count === 0 ? emptyState : conversation
        }
    }

    Component {
        id: emptyState
        ChatEmptyState {}
    }

    Component {
        id: conversation
        ChatConversation {
            chat: screen.chat
            rows: transcriptRows
        }
    }
}
