import QtQuick
import Ovri

// The plugins page with the rows of the services that sign in through the browser open.
PluginsSettingsView {
    property string shot

    implicitHeight: 1700
    expandedIds: ({"notion": true, "vercel": true, "slack": true, "launchdarkly": true})
}
