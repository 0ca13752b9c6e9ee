import QtCore
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Ovri

// The card that takes one chat out of the application: copy it as Markdown, save it as a Markdown or a
// JSON file, or (not yet available) share it on X, LinkedIn or Reddit, which only says "Soon" for a
// moment. It shows the chat as it was when the sheet opened. Copying and saving leave it open; a file
// that could not be written is said under the targets. The close button, Escape and the backdrop (the
// host's, over the chat screen) close it; the card is centred on its parent.
Sheet {
    id: sheet

    property var viewModel: ChatViewModel
    property string conversationId

    signal closeRequested()

    objectName: "shareChatSheet"
    title: exporter.title
    visible: true
    // The host lays the backdrop over the chat screen alone and closes the sheet when it is clicked.
    modal: false
    closePolicy: T.Popup.NoAutoClose
    onClosed: closeRequested()

    ShareChatExporter {
        id: exporter
        viewModel: sheet.viewModel
        conversationId: sheet.conversationId
        onSaveLocationWanted: (suggestedName) => {
            saveDialog.suggestedFile = StandardPaths.writableLocation(StandardPaths.DocumentsLocation) + "/"
                                       + suggestedName
            saveDialog.open()
        }
    }

    CopyFeedback {
        id: copy
    }

    ComingSoonFlash {
        id: soon
    }

    SaveFileDialog {
        id: saveDialog
        onChosen: (file) => exporter.saveTo(file)
    }

    Column {
        Layout.fillWidth: true

        Item {
            width: parent.width
            height: 30 + 16

            OvriText {
                objectName: "shareTitle"
                anchors.left: parent.left
                anchors.right: closeButton.left
                anchors.rightMargin: 8
                y: (30 - height) / 2
                text: exporter.title
                font: AppFont.mono(20, Font.DemiBold)
            }

            PressableButton {
                id: closeButton
                objectName: "shareCloseButton"
                anchors.right: parent.right
                width: 30
                height: 30
                Accessible.name: "Close"
                contentItem: Item {
                    SymbolIcon {
                        anchors.centerIn: parent
                        symbol: "xmark"
                        size: 14
                        color: Theme.colors.textSecondary
                    }
                }
                onClicked: sheet.close()
            }
        }

        SeparatorLine {
            width: parent.width
        }

        Item { width: 1; height: 18 }

        SharePreviewCard {
            width: parent.width
            prompt: exporter.firstUserPrompt
        }

        Item { width: 1; height: 22 }

        Row {
            spacing: 22

            ShareTarget {
                objectName: "copyChatTarget"
                symbol: "doc.on.doc"
                label: "Copy chat"
                alternateSymbol: "checkmark"
                alternateLabel: "Copied"
                showsAlternate: copy.copied
                onClicked: copy.copy(exporter.markdown())
            }
            Repeater {
                model: [{name: "X", icon: "bird"}, {name: "LinkedIn", icon: "briefcase"},
                        {name: "Reddit", icon: "bubble.left.and.bubble.right"}]

                ShareTarget {
                    required property var modelData
                    objectName: "socialTarget"
                    symbol: modelData.icon
                    label: modelData.name
                    alternateSymbol: "clock"
                    alternateLabel: "Soon"
                    showsAlternate: soon.target === modelData.name
                    animatesSwap: true
                    onClicked: soon.flash(modelData.name)
                }
            }
        }

        Item { width: 1; height: 18 }

        SeparatorLine {
            width: parent.width
        }

        Item { width: 1; height: 18 }

        Row {
            spacing: 22

            ShareTarget {
                objectName: "exportMarkdownTarget"
                symbol: "doc.plaintext"
                label: "Export Markdown"
                enabled: !exporter.busy
                onClicked: {
                    saveDialog.title = label
                    exporter.prepare(ShareChatExporter.Markdown)
                }
            }
            ShareTarget {
                objectName: "exportJsonTarget"
                symbol: "curlybraces"
                label: "Export JSON"
                enabled: !exporter.busy
                onClicked: {
                    saveDialog.title = label
                    exporter.prepare(ShareChatExporter.Json)
                }
            }
        }

        OvriText {
            objectName: "shareFailure"
            width: parent.width
            topPadding: 14
            visible: exporter.failure !== undefined
            text: exporter.failure !== undefined ? exporter.failure : ""
            wrapMode: Text.Wrap
            maximumLineCount: 3
            font: AppFont.mono(12)
            color: Theme.colors.destructive
        }
    }
}
