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
    // The workspace at the file of that path, or at no particular file when it is empty.
    signal openWorkspaceRequested(string path)

    objectName: "chatScreen"
    color: Theme.colors.backgroundPrimary

    TranscriptRowModel {
        id: transcriptRows
        sourceModel: screen.chat ? screen.chat.messageList : null
    }

    ColumnLayout {
        id: screenContent
        anchors.fill: parent
        spacing: 0

        ChatTopBar {
            Layout.fillWidth: true
            Layout.topMargin: 10
            Layout.preferredHeight: 50
            chat: screen.chat
            isSidebarCollapsed: screen.isSidebarCollapsed
            hasMessages: transcriptRows.count > 0
            onExpandSidebar: screen.expandSidebar()
            onOpenProviderSettings: id => screen.openProviderSettings(id)
            onShareRequested: shareSheet.active = true
            onOpenWorkspaceRequested: screen.openWorkspaceRequested("")
        }

        Loader {
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: transcriptRows.count === 0 ? emptyState : conversation
        }
    }

    Component {
        id: emptyState
        ChatEmptyState {
            chat: screen.chat
        }
    }

    // The share sheet of the open chat while it is open: its backdrop covers this screen (not the sidebar)
    // and closes it when clicked; the card is centred on the screen.
    Loader {
        id: shareSheet
        anchors.fill: parent
        active: false
        sourceComponent: Item {
            id: shareArea

            MouseArea {
                objectName: "shareBackdrop"
                anchors.fill: parent
                onClicked: shareSheet.active = false

                Rectangle {
                    anchors.fill: parent
                    color: Theme.colors.backgroundOverlay
                }
            }

            ShareChatSheet {
                parent: shareArea
                ModalLayer.covers: screenContent
                viewModel: screen.chat
                conversationId: screen.chat.currentConversationId ?? ""
                onCloseRequested: shareSheet.active = false
            }
        }
    }

    Component {
        id: conversation
        ChatConversation {
            chat: screen.chat
            rows: transcriptRows
            onOpenWorkspaceFileRequested: path => screen.openWorkspaceRequested(path)
        }
    }
}
