import QtQuick
import Ovri

// The settings overlay over an empty window, open at one page.
Rectangle {
    property string selectionId: "general"

    color: Theme.colors.backgroundPrimary
    implicitHeight: 780

    SettingsWindow {
        anchors.fill: parent
        initialSelectionId: parent.selectionId
    }
}
