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
        case "custom-pull":
            library.searchText = "granite-code:8b"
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

    // The picker opens on the first listed repository once its row is there.
    Connections {
        target: page.library.hfRows
        enabled: scene.shot === "quant-picker"
        function onRowsInserted() {
            const rows = page.library.hfRows
            const first = rows.data(rows.index(0, 0), HuggingFaceResultRows.RepoIdRole)
            if (page.library.quantPickerRepo === "")
                Qt.callLater(() => page.library.openQuantPicker(first))
        }
    }
}
