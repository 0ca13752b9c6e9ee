import QtQuick
import QtQuick.Controls.Basic
import Ovri

// The Models page: download open models through Ollama or from Hugging Face, see the ones on this
// computer, delete one, or start a chat with one (`startChatRequested`). Model web pages are asked for
// through `openPageRequested`.
Rectangle {
    id: page

    // The page's state, for the scenes that show it in its states.
    property alias library: libraryModel

    signal startChatRequested(string modelId)
    signal openPageRequested(url url)

    objectName: "modelLibraryView"
    color: Theme.colors.backgroundPrimary

    ModelLibraryModel {
        id: libraryModel
        onStartChatRequested: modelId => page.startChatRequested(modelId)
        onOpenPageRequested: url => page.openPageRequested(url)
    }

    LocalRunnersModel { id: runnersModel }

    Component.onCompleted: libraryModel.appear()

    Row {
        id: header
        x: 32
        y: 50
        width: page.width - 64
        spacing: 12

        Column {
            width: parent.width - installButton.width - 12
            spacing: 4

            OvriText {
                text: "Models"
                font: AppFont.mono(20, Font.Bold)
            }

            OvriText {
                width: parent.width
                text: PlatformTerms.localized("Download open models and run them privately on this Mac — no API key, no internet once they're here.")
                font: AppFont.sans(12)
                color: Theme.colors.textSecondary
                wrapMode: Text.Wrap
                elide: Text.ElideNone
            }
        }

        BorderedButton {
            id: installButton
            objectName: "installRunnersButton"
            text: "Install Local Runners"
            icon.name: "terminal"
            font: AppFont.mono(11, Font.Medium)
            toolTip: "See install commands for Ollama, llama.cpp, and MLX"
            onClicked: libraryModel.showingInstallGuide = true
        }
    }

    Flickable {
        id: scroller
        objectName: "libraryScroller"
        anchors.top: header.bottom
        anchors.topMargin: 18
        anchors.bottom: parent.bottom
        width: page.width
        contentWidth: width
        contentHeight: column.height + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            x: 32
            width: scroller.width - 64
            spacing: 16

            LibrarySearchBar {
                width: column.width
                library: libraryModel
            }

            Loader {
                width: column.width
                sourceComponent: libraryModel.source === "huggingFace" ? huggingFaceSection : ollamaSection
            }

            OnThisComputerSection {
                width: column.width
                library: libraryModel
            }
        }
    }

    Component {
        id: ollamaSection
        OllamaLibrarySection {
            library: libraryModel
            runners: runnersModel
            onShowInstallGuide: libraryModel.showingInstallGuide = true
        }
    }

    Component {
        id: huggingFaceSection
        HuggingFaceLibrarySection {
            library: libraryModel
            runners: runnersModel
            onShowInstallGuide: libraryModel.showingInstallGuide = true
        }
    }

    Loader {
        active: libraryModel.hasPendingDeletion
        sourceComponent: RemovalAlert {
            objectName: "modelDeletionAlert"
            title: "Delete this model?"
            actionTitle: "Delete"
            visible: true
            message: libraryModel.deletionMessage
            onConfirmed: libraryModel.confirmDeletion()
            onDismissed: libraryModel.cancelDeletion()
        }
    }

    Loader {
        active: libraryModel.showingInstallGuide
        sourceComponent: LocalRunnersInstallSheet {
            visible: true
            onClosed: libraryModel.showingInstallGuide = false
        }
    }
}
