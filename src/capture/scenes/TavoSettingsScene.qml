import QtQuick
import Ovri

// The Tavo service page as the settings window shows it.
TavoProviderSettingsPage {
    implicitHeight: 820
}
