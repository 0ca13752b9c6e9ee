import QtQuick
import Ovri

// The confirmation before a move, its paths as the catalogue words them.
DialogBackdrop {
    property string summary

    DesktopCallConfirmationDialog {
        visible: true
        call: ({summary: parent.summary})
    }
}
