import QtQuick
import Ovri

// The main window's content at its usual size, on the demo chats.
Rectangle {
    implicitWidth: 1100
    implicitHeight: 760
    color: Theme.colors.backgroundPrimary

    RootView {
        anchors.fill: parent
    }
}
