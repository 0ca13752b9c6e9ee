import QtQuick
import Ovri

// The plugins page on the window's background: every row closed, then the rows of each connection state open.
Rectangle {
    id: scene

    property string shot

    implicitHeight: shot === "expanded" ? 1900 : 1200
    color: Theme.colors.backgroundPrimary

    PluginsSettingsView {
        anchors.fill: parent
        expandedIds: scene.shot === "expanded"
                     ? ({"github": true, "sentry": true, "cloudflare": true, "stripe": true, "linear": true, "slack": true, "notion": true})
                     : ({})
    }
}
