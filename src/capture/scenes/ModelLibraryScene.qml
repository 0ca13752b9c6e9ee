import QtQuick
import Ovri

// The Models page in the state each shot names; the loopback fake answers its look-ups.
Rectangle {
    id: scene

    property string shot

    color: Theme.colors.backgroundPrimary
    implicitHeight: 1500

    ModelLibraryView {
        id: page
        anchors.fill: parent
    }

    onShotChanged: {
        const library = page.library
        switch (shot) {
        case "typed-name":
            library.searchText = "qwen3:14b"
            break
        case "huggingface":
            library.searchText = ""
            library.source = "huggingFace"
            break
        case "mlx-missing":
            library.source = "huggingFace"
            library.chooseFormat("mlx")
            break
        case "quant-picker":
            library.source = "huggingFace"
            break
        case "install-sheet":
            library.showingInstallGuide = true
            break
        }
    }

    // The picker opens on the first listed repository once the list has arrived.
    Connections {
        target: page.library
        enabled: scene.shot === "quant-picker"
        function onHfChanged() {
            if (page.library.hfBody === "results" && page.library.quantPickerRepo === "")
                page.library.openQuantPicker(page.library.hfResults[0].id)
        }
    }
}
