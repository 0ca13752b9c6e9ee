import QtQuick
import Ovri

// The settings page of the Tavo service: the provider switch, the key, and the model list with refresh,
// favourites, nicknames, hiding and restoring.
Item {
    id: page

    readonly property TavoProviderSettingsModel settings: TavoProviderSettingsModel {}
    property string editingModelId
    property string pendingRemovalId

    objectName: "tavoProviderSettingsPage"
    Component.onCompleted: settings.appear()

    OvriText {
        id: title
        x: 32
        y: 28
        width: parent.width - 64
        text: "Tavo API"
        font: AppFont.mono(20, Font.Bold)
    }

    ProviderSettingsList {
        id: list
        objectName: "tavoModelList"
        anchors.top: title.bottom
        anchors.topMargin: 20
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        model: page.settings.bodyState === TavoProviderSettingsModel.List ? page.settings.models : null

        cardsAbove: Column {
            spacing: 16

            TavoProviderCard {
                width: parent.width
                settings: page.settings
            }

            ProviderKeyCard {
                width: parent.width
                keyCard: page.settings.keyCard
                placeholder: "Paste your Tavo API key"
            }
        }

        modelsHeader: ModelsCardHeader {
            body: page.settings.bodyState === TavoProviderSettingsModel.List ? null : messageComponent

            ProviderIconButton {
                objectName: "refreshModelsButton"
                symbol: "arrow.clockwise"
                filled: true
                toolTip: "Refresh models from API"
                enabled: !page.settings.isLoading
                onClicked: page.settings.startFetch()
            }

            ProviderIconButton {
                id: restoreButton
                objectName: "restoreModelsButton"
                visible: page.settings.hiddenModelIDs.length > 0
                symbol: "plus"
                filled: true
                toolTip: "Restore removed models"
                onClicked: restoreMenu.popup(restoreButton, 0, restoreButton.height + 4)

                OvriMenu {
                    id: restoreMenu
                    objectName: "restoreModelsMenu"

                    Instantiator {
                        model: page.settings.hiddenModelIDs
                        delegate: OvriMenuItem {
                            required property string modelData
                            objectName: "restore_" + modelData
                            text: modelData
                            onTriggered: page.settings.restoreModel(modelData)
                        }
                        onObjectAdded: (index, item) => restoreMenu.insertItem(index, item)
                        onObjectRemoved: (index, item) => restoreMenu.removeItem(item)
                    }
                }
            }
        }

        onFavoriteClicked: id => page.settings.toggleFavorite(id)
        onNicknameClicked: id => {
            nicknameLoader.draft = page.settings.nicknameDraft(id)
            page.editingModelId = id
        }
        onRemoveClicked: id => page.pendingRemovalId = id
    }

    Component {
        id: messageComponent

        ModelsCardMessage {
            mode: page.settings.bodyState === TavoProviderSettingsModel.Loading ? "fetching"
                : page.settings.bodyState === TavoProviderSettingsModel.Error ? "error" : "empty"
            progressText: page.settings.loadingText
            failureTitle: "Could not load models"
            failureText: page.settings.errorText
            emptyText: "No models available."
            onRetryClicked: page.settings.startFetch()
        }
    }

    Loader {
        id: nicknameLoader
        property string draft
        active: page.editingModelId !== ""
        sourceComponent: ModelNicknameEditorSheet {
            modelId: page.editingModelId
            nickname: nicknameLoader.draft
            visible: true
            onSaved: page.settings.saveNickname(modelId, nickname)
            onCancelled: page.editingModelId = ""
            onClosed: page.editingModelId = ""
        }
    }

    Loader {
        active: page.pendingRemovalId !== ""
        sourceComponent: RemovalAlert {
            objectName: "removeModelAlert"
            title: "Remove model?"
            message: page.settings.removalMessage(page.pendingRemovalId)
            visible: true
            onConfirmed: page.settings.hideModel(page.pendingRemovalId)
            onDismissed: page.pendingRemovalId = ""
        }
    }
}
