import QtQuick
import Ovri

// The window behind a dialog scene: a main-window-sized page the dialog is centred over.
Rectangle {
    implicitWidth: 760
    implicitHeight: 520
    color: Theme.colors.backgroundPrimary
}
