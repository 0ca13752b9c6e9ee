import QtQuick
import Ovri

// The plugins page on the window's background, with the rows of the services that sign in through the
// browser open.
Rectangle {
    property string shot

    implicitHeight: 1700
    color: Theme.colors.backgroundPrimary

    PluginsSettingsView {
        anchors.fill: parent
        expandedIds: ({"notion": true, "vercel": true, "slack": true, "launchdarkly": true})
    }
}
