import QtQuick
import Ovri

// The main window on a chat of the demo profile, its share sheet opened from the top bar's button.
Rectangle {
    id: scene

    implicitWidth: 1100
    implicitHeight: 760
    color: Theme.colors.backgroundPrimary

    RootView {
        id: root
        anchors.fill: parent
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

    // The share button shows once the open chat has messages; it is pressed then.
    function openShare() {
        const button = findNamed(root, "shareButton")
        if (button && button.visible)
            button.clicked()
    }

    Connections {
        target: ChatViewModel
        function onCurrentConversationIdChanged() { Qt.callLater(scene.openShare) }
    }
}
