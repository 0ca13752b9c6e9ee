import QtQuick
import Ovri

// "Your models" of llama.cpp or MLX: the models the user added.
SettingsCard {
    id: card

    required property LocalRunnerPageModel runner

    signal deleteRequested(string recordId)

    OvriText {
        x: 16
        topPadding: 16
        bottomPadding: 12
        text: "Your models"
        font: AppFont.mono(14, Font.DemiBold)
    }

    RunnerModelRows {
        objectName: "userModelRows"
        width: card.width
        models: card.runner.models
        emptyText: card.runner.emptyModelsText
        onDeleteRequested: id => card.deleteRequested(id)
    }
}
