import QtQuick
import QtQuick.Templates as T
import Ovri

// The overlays over the window, back to front as the root view model lists them: each is built when it
// appears and dropped (at once, without an exit) when its state clears; the update banner leaves first and
// is dropped once it has gone. All of them lie in the window's popup layer, above the window's own
// content and frame, in the order the stack gives them now. Dialogs only ask; their answers go to the root
// view model or the chat view model.
Item {
    id: stack

    required property RootViewModel rootModel
    readonly property Item popupLayer: T.Overlay.overlay

    Repeater {
        model: stack.rootModel.overlays

        delegate: Loader {
            id: overlay

            required property string name
            required property int depth
            required property int index

            anchors.fill: parent
            // A higher depth is in front; among equal depths the later overlay of the window's stack.
            z: depth + index / 100
            sourceComponent: {
                switch (name) {
                case "settings": return settings
                case "searchPalette": return searchPalette
                case "deleteChat": return deleteChat
                case "renameChat": return renameChat
                case "deleteAllChats": return deleteAllChats
                case "newProject": return newProject
                case "renameProject": return renameProject
                case "deleteProject": return deleteProject
                case "runConfirmation": return runConfirmation
                case "mcpCallConfirmation": return mcpCallConfirmation
                case "desktopCallConfirmation": return desktopCallConfirmation
                case "statistics": return statisticsOverlay
                case "updateBanner": return updateBanner
                }
                return null
            }
            onLoaded: {
                item.z = Qt.binding(() => overlay.z)
                placeInPopupLayer()
            }

            // A popup goes there by itself; an item once the stack is in a window.
            function placeInPopupLayer() {
                if (item instanceof Item && stack.popupLayer)
                    item.parent = stack.popupLayer
            }

            Connections {
                target: stack
                function onPopupLayerChanged() { overlay.placeInPopupLayer() }
            }
        }
    }

    Component {
        id: settings
        SettingsWindow {
            initialSelectionId: stack.rootModel.settingsInitialPage
            onCloseRequested: stack.rootModel.dismiss("settings")
        }
    }

    Component {
        id: searchPalette
        SearchPalette {
            viewModel: stack.rootModel.chat
            onCloseRequested: stack.rootModel.dismiss("searchPalette")
            onNewChatRequested: {
                stack.rootModel.dismiss("searchPalette")
                stack.rootModel.newChat()
            }
            onChatSelected: id => {
                stack.rootModel.dismiss("searchPalette")
                stack.rootModel.openConversation(id)
            }
            onSettingsPageRequested: pageId => {
                stack.rootModel.dismiss("searchPalette")
                stack.rootModel.openSettings(pageId ?? "")
            }
        }
    }

    Component {
        id: deleteChat
        DeleteChatDialog {
            visible: true
            chatTitle: stack.rootModel.conversationPendingDeletion?.title ?? ""
            onConfirmed: stack.rootModel.confirmConversationDeletion()
            onClosed: stack.rootModel.dismiss("deleteChat")
        }
    }

    Component {
        id: renameChat
        RenameChatDialog {
            visible: true
            chatTitle: stack.rootModel.conversationPendingRename?.title ?? ""
            onSubmitted: title => stack.rootModel.confirmConversationRename(title)
            onClosed: stack.rootModel.dismiss("renameChat")
        }
    }

    Component {
        id: deleteAllChats
        DeleteAllChatsDialog {
            visible: true
            onConfirmed: stack.rootModel.confirmDeleteAllChats()
            onClosed: stack.rootModel.dismiss("deleteAllChats")
        }
    }

    Component {
        id: newProject
        NewProjectDialog {
            visible: true
            onSubmitted: name => stack.rootModel.confirmNewProject(name)
            onClosed: stack.rootModel.dismiss("newProject")
        }
    }

    Component {
        id: renameProject
        RenameProjectDialog {
            visible: true
            projectName: stack.rootModel.projectPendingRename?.name ?? ""
            onSubmitted: name => stack.rootModel.confirmProjectRename(name)
            onClosed: stack.rootModel.dismiss("renameProject")
        }
    }

    Component {
        id: deleteProject
        DeleteProjectDialog {
            visible: true
            projectName: stack.rootModel.projectPendingDeletion?.name ?? ""
            onConfirmed: stack.rootModel.confirmProjectDeletion()
            onClosed: stack.rootModel.dismiss("deleteProject")
        }
    }

    // A confirmation answers only the request it shows: once that is answered the dialog goes, and a
    // later request gets a dialog of its own.
    Component {
        id: runConfirmation
        RunConfirmationDialog {
            id: dialog
            readonly property bool showsPending: stack.rootModel.chat.pendingRunConfirmation === path
            visible: true
            path: stack.rootModel.chat.pendingRunConfirmation ?? ""
            onAllowed: if (showsPending) stack.rootModel.chat.respondToRunConfirmation(true)
            onDenied: if (showsPending) stack.rootModel.chat.respondToRunConfirmation(false)
        }
    }

    Component {
        id: mcpCallConfirmation
        MCPCallConfirmationDialog {
            visible: true
            call: stack.rootModel.chat.pendingMCPCallConfirmation ?? ({serverDisplayName: "", tool: "", argumentsJSON: ""})
            onAllowed: if (stack.rootModel.chat.pendingMCPCallConfirmation) stack.rootModel.chat.respondToMCPCallConfirmation(true)
            onDenied: if (stack.rootModel.chat.pendingMCPCallConfirmation) stack.rootModel.chat.respondToMCPCallConfirmation(false)
        }
    }

    Component {
        id: desktopCallConfirmation
        DesktopCallConfirmationDialog {
            visible: true
            call: stack.rootModel.chat.pendingDesktopCallConfirmation ?? ({summary: ""})
            onAllowedOnce: stack.rootModel.respondToDesktopCall("allowOnce")
            onAllowedForChat: stack.rootModel.respondToDesktopCall("allowAll")
            onDenied: stack.rootModel.respondToDesktopCall("deny")
        }
    }

    Component {
        id: statisticsOverlay
        StatisticsHUDLayer {}
    }

    Component {
        id: updateBanner
        UpdateBannerOverlay {
            onGone: stack.rootModel.dismiss("updateBanner")
        }
    }
}
