import QtQuick
import Ovri

DialogBackdrop {
    RunConfirmationDialog {
        visible: true
        path: "scripts/resize_photos.py"
    }
}
