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

    AppWindowActivator {}

    // Below everything: presses that no control takes move the window.
    MouseArea {
        anchors.fill: parent
        onPressed: root.startSystemMove()
    }

    RootView {
        anchors.fill: parent
    }

    WindowChrome {
        anchors.fill: parent
        window: root
    }
}
