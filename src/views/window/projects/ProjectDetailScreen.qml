import QtQuick
import QtQuick.Controls.Basic as Basic
import Ovri

// One project's page: back, the name and a menu to rename or delete it; then "New chat in" the project
// and its chats, most recently updated first, or a notice while it has none. Starting or opening a chat
// goes through the chat view model, then the window is asked to show the chat.
Rectangle {
    id: page

    property var viewModel: ChatViewModel
    property string projectId
    property string projectName

    signal backRequested()
    signal openChatRequested()
    signal renameRequested(string projectId, string name)
    signal deleteRequested(string projectId, string name)

    color: Theme.colors.backgroundPrimary

    Item {
        id: header
        width: parent.width
        height: 50

        HeaderIconButton {
            id: back
            objectName: "projectBackButton"
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            symbol: "chevron.left"
            Accessible.name: "Back"
            onClicked: page.backRequested()
        }

        OvriText {
            objectName: "projectDetailName"
            anchors.left: back.right
            anchors.leftMargin: 10
            anchors.right: menuButton.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: page.projectName
            font: AppFont.system(15, Font.DemiBold)
        }

        HeaderIconButton {
            id: menuButton
            objectName: "projectMenuButton"
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            symbol: "ellipsis"
            Accessible.name: "More"
            onClicked: menu.popup(menuButton, 0, menuButton.height)
        }

        OvriMenu {
            id: menu

            OvriMenuItem {
                text: "Rename"
                symbol: "pencil"
                onTriggered: page.renameRequested(page.projectId, page.projectName)
            }
            OvriMenuItem {
                text: "Delete"
                symbol: "trash"
                destructive: true
                onTriggered: page.deleteRequested(page.projectId, page.projectName)
            }
        }
    }

    SeparatorLine {
        id: divider
        anchors.top: header.bottom
        width: parent.width
    }

    ListView {
        id: chats
        objectName: "projectChats"
        anchors.top: divider.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        topMargin: 16
        bottomMargin: 16
        leftMargin: 16
        rightMargin: 16
        spacing: 2
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: page.viewModel && page.projectId !== "" ? page.viewModel.conversationList(page.projectId) : null

        header: Column {
            width: chats.width - chats.leftMargin - chats.rightMargin
            bottomPadding: 8 + 2

            PressableButton {
                id: newChat
                objectName: "newChatInProjectRow"
                width: parent.width
                leftPadding: 12
                rightPadding: 12
                topPadding: 9
                bottomPadding: 9
                text: qsTr("New chat in %1").arg(page.projectName)

                background: Rectangle {
                    radius: 9
                    color: Theme.colors.backgroundSubtle
                }

                contentItem: Row {
                    spacing: 10

                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "square.and.pencil"
                        size: 14
                        color: Theme.colors.textPrimary
                    }

                    OvriText {
                        anchors.verticalCenter: parent.verticalCenter
                        width: newChat.availableWidth - 14 - 10
                        text: newChat.text
                        font: AppFont.system(14, Font.Medium)
                    }
                }

                onClicked: {
                    page.viewModel.startNewChatInProject(page.projectId)
                    page.openChatRequested()
                }
            }

            // Below the row's 8 and the list's spacing of 2, with 20 of its own.
            OvriText {
                objectName: "noChatsInProjectText"
                width: parent.width
                topPadding: 8 + 2 + 20
                horizontalAlignment: Text.AlignHCenter
                visible: chats.count === 0
                text: "No chats in this project yet."
                font: AppFont.system(13)
                color: Theme.colors.textTertiary
            }
        }

        delegate: ProjectChatRow {
            id: chatRow

            required property var model

            objectName: "projectChatRow"
            width: chats.width - chats.leftMargin - chats.rightMargin
            title: model.title
            isActive: page.viewModel.currentConversationId === model.id
            onClicked: {
                page.viewModel.selectConversation(model.id)
                page.openChatRequested()
            }
        }

        Basic.ScrollBar.vertical: Basic.ScrollBar {}
    }
}
