import QtQuick
import Ovri

// The settings page of one local runner: its status, then its install card while it is missing, or its
// model cards and its output while it is installed. Deletions are confirmed here.
SettingsPageFrame {
    id: page

    // "ollama", "llamaCpp" or "mlx".
    property string backend: "ollama"
    readonly property var info: runnersModel.runner(backend)

    objectName: "localRunnerPage"
    title: info.name
    description: info.tagline

    LocalRunnerPageModel {
        id: pageModel
        backend: page.backend
    }

    LocalRunnersModel { id: runnersModel }

    Component.onCompleted: pageModel.appear()

    RunnerStatusCard { width: parent.width; runner: pageModel; info: page.info }
    RunnerInstallCard { width: parent.width; runner: pageModel; info: page.info; visible: !pageModel.isInstalled }

    // Ollama's cards, or the cards of adding models to llama.cpp and MLX, while the runner is installed.
    Loader {
        width: parent.width
        active: pageModel.isInstalled && page.backend === "ollama"
        visible: active
        sourceComponent: Column {
            spacing: page.cardSpacing

            OllamaModelsCard {
                width: parent.width
                runner: pageModel
                onDeleteRequested: id => pageModel.requestDeletion(id)
            }
            KeepAliveCard { width: parent.width; runner: pageModel }
            OllamaPullCard { width: parent.width; runner: pageModel }
        }
    }

    Loader {
        width: parent.width
        active: pageModel.isInstalled && page.backend !== "ollama"
        visible: active
        sourceComponent: Column {
            spacing: page.cardSpacing

            AddModelCard { width: parent.width; runner: pageModel; info: page.info }
            UserModelsCard {
                width: parent.width
                runner: pageModel
                onDeleteRequested: id => pageModel.requestDeletion(id)
            }
        }
    }

    ServerLogCard { width: parent.width; log: pageModel.serverLog; visible: pageModel.serverLog !== "" }

    Loader {
        active: pageModel.hasPendingDeletion
        sourceComponent: RemovalAlert {
            objectName: "modelDeletionAlert"
            title: "Delete this model?"
            actionTitle: "Delete"
            visible: true
            message: pageModel.deletionMessage
            onConfirmed: pageModel.confirmDeletion()
            onDismissed: pageModel.cancelDeletion()
        }
    }
}
