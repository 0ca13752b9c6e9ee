import QtQuick
import Ovri

// The settings overlay over an empty window, open at one page: at its top, or scrolled to its end for a
// shot named "lower".
Rectangle {
    id: scene

    property string selectionId: "general"
    property string shot
    // Keeps the page at its end while its content grows.
    property var placing: null

    color: Theme.colors.backgroundPrimary
    implicitHeight: 780

    SettingsWindow {
        id: settings
        anchors.fill: parent
        initialSelectionId: scene.selectionId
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
        const scroller = findNamed(settings, "settingsPageScroller")
        if (!scroller)
            return
        if (placing)
            scroller.contentHeightChanged.disconnect(placing)
        const lower = shot === "lower"
        placing = () => scroller.contentY = lower ? Math.max(0, scroller.contentHeight - scroller.height) : 0
        placing()
        scroller.contentHeightChanged.connect(placing)
    }
}
