import QtQuick
import Ovri

// The Tavo service page as the settings window shows it, on the window's background.
Rectangle {
    implicitHeight: 820
    color: Theme.colors.backgroundPrimary

    TavoProviderSettingsPage {
        anchors.fill: parent
    }
}
