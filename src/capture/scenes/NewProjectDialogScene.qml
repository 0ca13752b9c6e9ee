import QtQuick
import Ovri

DialogBackdrop {
    NewProjectDialog {
        visible: true

    }
}
