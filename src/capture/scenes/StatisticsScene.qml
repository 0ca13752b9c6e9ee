import QtQuick
import Ovri

// The settings overlay open at the statistics page, on the tab the shot names ("usage" or "cost"), at its
// top or, for a shot ending in "-lower", scrolled to its end.
Rectangle {
    id: scene

    property string shot: "usage"
    // Keeps the page's scroll place as the shot wants it while the page's content grows.
    property var placing: null

    color: Theme.colors.backgroundPrimary
    implicitHeight: 780

    SettingsWindow {
        id: settings
        anchors.fill: parent
        initialSelectionId: "statistics"
    }

    function findNamed(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    onShotChanged: {
        const page = findNamed(settings, "statisticsPage")
        if (!page)
            return
        page.activeTab = shot.startsWith("cost") ? "Cost" : "Usage"
        const scroller = findNamed(page, "statisticsScroller")
        const lower = shot.endsWith("-lower")
        // The tab's cards are laid out later: the end is followed as the content grows.
        if (placing)
            scroller.contentHeightChanged.disconnect(placing)
        placing = () => scroller.contentY = lower ? Math.max(0, scroller.contentHeight - scroller.height) : 0
        placing()
        scroller.contentHeightChanged.connect(placing)
    }
}
