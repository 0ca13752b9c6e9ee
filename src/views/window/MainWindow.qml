import QtQuick
import Ovri

// The main window: frameless, its content reaching the top edge, moved by dragging its background.
Window {
    id: root

    objectName: "mainWindow"
    minimumWidth: 800
    minimumHeight: 600
    width: 1100
    height: 760
    visible: true
    title: "Ovri"
    flags: Qt.Window | Qt.FramelessWindowHint
    color: Theme.colors.backgroundPrimary

    // Presses that no control takes move the window.
    DragHandler {
        target: null
        onActiveChanged: if (active) root.startSystemMove()
    }

    AppWindowActivator {}

    PlainContentView {
        anchors.fill: parent
    }

    WindowChrome {
        anchors.fill: parent
        window: root
    }
}
