import QtQuick
import Ovri

// The settings page of one custom provider connection (`connectionId`): logo, switch and key, the model
// list with refresh, favourites, nicknames and removals, the full editor and the removal of the connection.
Item {
    id: page

    property alias connectionId: detail.connectionId
    readonly property CustomProviderDetailModel settings: CustomProviderDetailModel { id: detail }
    property string editingModelId
    property string pendingRemovalId
    property bool showingRemoveConnection: false
    property bool showingAdvancedEdit: false

    objectName: "customProviderDetailPage"
    Component.onCompleted: settings.appear()

    OvriText {
        id: title
        objectName: "connectionTitle"
        x: 32
        y: 28
        width: parent.width - 64
        text: page.settings.title
        font: AppFont.mono(20, Font.Bold)
    }

    ProviderSettingsList {
        id: list
        objectName: "connectionModelList"
        anchors.top: title.bottom
        anchors.topMargin: 20
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        model: page.settings.bodyState === CustomProviderDetailModel.List ? page.settings.models : null

        cardsAbove: Column {
            spacing: 16

            CustomProviderCard {
                width: parent.width
                settings: page.settings
            }

            ProviderKeyCard {
                width: parent.width
                keyCard: page.settings.keyCard
                placeholder: page.settings.keyPlaceholder
            }
        }

        modelsHeader: ModelsCardHeader {
            body: page.settings.bodyState === CustomProviderDetailModel.List ? null : messageComponent

            ProviderIconButton {
                objectName: "refreshModelsButton"
                symbol: "arrow.clockwise"
                filled: true
                toolTip: page.settings.refreshToolTip
                enabled: !page.settings.isFetchingModels
                onClicked: page.settings.refreshModels()
            }
        }

        cardsBelow: CustomProviderDangerZoneCard {
            onAdvancedClicked: page.showingAdvancedEdit = true
            onRemoveClicked: page.showingRemoveConnection = true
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
            mode: page.settings.bodyState === CustomProviderDetailModel.Fetching ? "fetching"
                : page.settings.bodyState === CustomProviderDetailModel.Error ? "error" : "empty"
            progressText: page.settings.fetchingText
            failureTitle: "Could not fetch models"
            failureText: page.settings.fetchError
            emptyText: "No models listed yet — refresh to fetch them, or add one from Advanced settings below."
            onRetryClicked: page.settings.refreshModels()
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
            onClosed: page.editingModelId = ""
        }
    }

    Loader {
        active: page.showingAdvancedEdit
        sourceComponent: CustomProviderEditorSheet {
            existingId: page.connectionId
            visible: true
            onClosed: page.showingAdvancedEdit = false
        }
    }

    Loader {
        active: page.pendingRemovalId !== ""
        sourceComponent: RemovalAlert {
            objectName: "removeModelAlert"
            title: "Remove this model?"
            message: page.settings.modelRemovalMessage(page.pendingRemovalId)
            visible: true
            onConfirmed: page.settings.removeModelId(page.pendingRemovalId)
            onDismissed: page.pendingRemovalId = ""
        }
    }

    Loader {
        active: page.showingRemoveConnection
        sourceComponent: RemovalAlert {
            objectName: "removeConnectionAlert"
            title: "Remove this connection?"
            message: page.settings.removeConnectionMessage
            visible: true
            onConfirmed: page.settings.removeConnection()
            onDismissed: page.showingRemoveConnection = false
        }
    }
}
