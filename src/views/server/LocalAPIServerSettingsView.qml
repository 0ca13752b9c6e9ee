import QtQuick
import Ovri

// The local API server's page: what it does, its switch and status, and while it is on, its address and
// port, its key and the latest requests.
SettingsPageFrame {
    id: page

    title: "Local API Server"

    LocalAPIServerSettingsModel { id: settings }

    ServerExplanationCard { width: parent.width }
    ServerToggleCard { width: parent.width; server: settings }
    ServerConnectionCard { width: parent.width; server: settings; visible: settings.isEnabled }
    ServerAuthCard { width: parent.width; server: settings; visible: settings.isEnabled }
    ServerActivityCard { width: parent.width; server: settings; visible: settings.isEnabled }
}
