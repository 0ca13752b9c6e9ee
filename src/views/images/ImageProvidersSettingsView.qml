import QtQuick
import Ovri

// The "Image Providers" settings page: the add card, then one card per image connection, oldest first.
// Cards open the editor sheet; removal from a card waits for the alert's "Remove".
SettingsPageFrame {
    id: page

    // The connection whose sheet is open ("" for none) and the one whose removal waits to be confirmed.
    property string editingId
    property bool isAddingNew: false
    property string pendingRemovalId
    readonly property ImageProvidersSettingsModel connections: ImageProvidersSettingsModel {}

    objectName: "imageProvidersSettingsView"
    title: "Image Providers"
    description: PlatformTerms.localized(
        "Tavo's own hosted image models (nanobanana, GPT Image, Ideogram, and others) already work with no setup — "
        + "they show up in the model picker's Image Generation section automatically. Add a connection here only for "
        + "your own cloud image API key, or a Stable Diffusion server already running on this Mac.")

    OvriText {
        objectName: "imageProvidersRecoveredNotice"
        width: parent.width
        visible: page.connections.recoveredNotice !== undefined
        text: page.connections.recoveredNotice ?? ""
        font: AppFont.sans(12)
        color: Theme.colors.destructive
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }

    AddImageConnectionCard {
        width: parent.width
        onClicked: page.isAddingNew = true
    }

    Repeater {
        model: page.connections

        delegate: ImageProviderCard {
            width: parent.width
            onEditClicked: page.editingId = connectionId
            onRemoveClicked: page.pendingRemovalId = connectionId
        }
    }

    Loader {
        active: page.isAddingNew || page.editingId !== ""
        sourceComponent: ImageProviderEditorSheet {
            existingId: page.editingId
            visible: true
            onClosed: {
                page.isAddingNew = false
                page.editingId = ""
            }
        }
    }

    Loader {
        active: page.pendingRemovalId !== ""
        sourceComponent: RemovalAlert {
            objectName: "removeImageConnectionAlert"
            title: "Remove this connection?"
            message: page.connections.removalMessage(page.pendingRemovalId)
            visible: true
            onConfirmed: page.connections.remove(page.pendingRemovalId)
            onDismissed: page.pendingRemovalId = ""
        }
    }
}
