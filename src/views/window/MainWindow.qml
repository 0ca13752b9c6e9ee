import QtQuick
import Ovri

// The main window: frameless, its content reaching the top edge, moved by dragging its background. The
// application object makes it frameless as it is made: looking up Qt's window flags here would cost the first
// frame more than the rest of it.
Window {
    id: root

    objectName: "mainWindow"
    minimumWidth: 800
    minimumHeight: 600
    width: 1100
    height: 760
    visible: true
    title: "Ovri"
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

    // The frame's edge and buttons come with the content, right after the first frame: their controls' types
    // take longer to load than the rest of that frame.
    AfterFirstFrameLoader {
        objectName: "windowChrome"
        anchors.fill: parent
        url: "WindowChrome.qml"
        properties: ({window: root})
    }
}
