import QtQuick
import Ovri

// The nickname sheet for one model, filled with its current name.
Rectangle {
    implicitHeight: 360
    color: Theme.colors.backgroundPrimary

    ModelNicknameEditorSheet {
        modelId: "anthropic/claude-sonnet-4"
        nickname: "Writing partner"
        visible: true
    }
}
