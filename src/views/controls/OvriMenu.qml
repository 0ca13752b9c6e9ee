import QtQuick
import QtQuick.Templates as T
import Ovri

// The context and "…" menus: a popover-coloured rounded panel of OvriMenuItems. While open it is a modal
// layer: it has the keys, and Escape or a press elsewhere closes it.
T.Menu {
    id: menu

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)
    padding: 5
    margins: 6
    overlap: 1
    ModalLayer.open: visible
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
