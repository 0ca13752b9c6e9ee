import QtQuick
import Ovri

// The custom provider editor over a settings page, in the shot's state: a new connection ("new"), its
// models being fetched ("fetching"), a failed fetch ("failed"), and the edit of a connection without a
// known address with the advanced settings open ("edit").
Rectangle {
    id: scene

    property string shot

    implicitHeight: 1020
    color: Theme.colors.backgroundPrimary

    // Each shot builds its sheet afresh.
    onShotChanged: {
        loader.active = false
        loader.sourceComponent = shot === "edit" ? editSheet : newSheet
        loader.active = true
    }

    Loader {
        id: loader
        active: false
    }

    Component {
        id: newSheet

        CustomProviderEditorSheet {
            offersTavo: true
            visible: true
            Component.onCompleted: {
                if (scene.shot === "new")
                    return
                editor.editMainBaseURL(scene.shot === "fetching" ? "http://10.255.255.1/v1" : "http://127.0.0.1:9/v1")
                editor.apiKey = "sk-demo-key"
                editor.fetchNow()
            }
        }
    }

    Component {
        id: editSheet

        CustomProviderEditorSheet {
            existingId: "7D3E2C1B-0A9F-4E8D-B7C6-5A4B3C2D1E0F"
            showAdvanced: true
            visible: true
        }
    }
}
