import QtQuick
import QtQuick.Templates as T
import Ovri

// The context and "…" menus: a popover-coloured rounded panel of OvriMenuItems. While open it is a modal
// layer: it has the keys, and Escape or a press elsewhere closes it.
T.Menu {
    id: menu

    // A context menu's keys, the Menu key and Shift+F10, pressed on `item` open the menu under it at its
    // first entry; for places whose actions a right click offers.
    function popupOnMenuKey(event, item) {
        const isMenuKey = event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && event.modifiers === Qt.ShiftModifier)
        if (!isMenuKey)
            return
        event.accepted = true
        popup(item, 0, item.height)
        for (let index = 0; index < count; ++index) {
            const entry = itemAt(index)
            if (entry && entry.visible && entry.enabled) {
                currentIndex = index
                break
            }
        }
    }

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)
    padding: 5
    margins: 6
    overlap: 1
    ModalLayer.open: visible
    ModalLayer.besideOpener: true
    ModalLayer.onEscapePressed: close()

    delegate: OvriMenuItem {}

    contentItem: ListView {
        implicitHeight: contentHeight
        model: menu.contentModel
        interactive: Window.window ? contentHeight + menu.topPadding + menu.bottomPadding > menu.height : false
        currentIndex: menu.currentIndex
        boundsBehavior: Flickable.StopAtBounds
    }

    background: RoundedPanel {
        implicitWidth: 180
        radius: 8
        color: Theme.colors.backgroundPopover

        CardShadow {
            cornerRadius: 8
            blur: 16
            offsetY: 6
        }
    }
}
