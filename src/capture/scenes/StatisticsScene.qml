import QtQuick
import Ovri

// The settings overlay open at the statistics page, on the tab the shot names.
Rectangle {
    id: scene

    property string shot: "usage"

    color: Theme.colors.backgroundPrimary
    implicitHeight: 780

    SettingsWindow {
        id: settings
        anchors.fill: parent
        initialSelectionId: "statistics"
    }

    function findPage(item) {
        if (item.objectName === "statisticsPage")
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findPage(item.children[i])
            if (found)
                return found
        }
        return null
    }

    onShotChanged: {
        const page = findPage(settings)
        if (page)
            page.activeTab = shot === "cost" ? "Cost" : "Usage"
    }
}
