import QtQuick
import Ovri

// The image provider editor in the shot's state: a new cloud connection ("new"), the local server format
// with its note ("local"), and the edit of a stored connection ("edit").
Rectangle {
    id: scene

    property string shot

    implicitHeight: 720
    color: Theme.colors.backgroundPrimary

    onShotChanged: {
        loader.active = false
        loader.active = true
    }

    Loader {
        id: loader
        active: false

        sourceComponent: ImageProviderEditorSheet {
            existingId: scene.shot === "edit" ? "8C7B6A59-4E3D-4C2B-A190-F8E7D6C5B4A3" : ""
            visible: true
            Component.onCompleted: {
                if (scene.shot !== "local")
                    return
                editor.format = "automatic1111"
                editor.displayName = "My Stable Diffusion Server"
                editor.baseURL = "http://127.0.0.1:7860"
                editor.modelIDsText = "SDXL"
            }
        }
    }
}
