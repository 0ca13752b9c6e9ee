import QtQuick
import Ovri

// The plugins page: every row closed, then the rows of each connection state open.
PluginsSettingsView {
    property string shot

    implicitHeight: shot === "expanded" ? 1900 : 1200
    expandedIds: shot === "expanded"
                 ? ({"github": true, "sentry": true, "cloudflare": true, "stripe": true, "linear": true, "slack": true, "notion": true})
                 : ({})
}
