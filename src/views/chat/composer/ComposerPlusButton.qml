import QtQuick
import Ovri

// The round plus button; it opens and closes the attachment menu in a popover above it. Every entry of the
// menu closes the popover before it acts. Never disabled, also while a reply is generating.
PressableButton {
    id: button

    signal pickFile()
    signal pasteImage()
    signal comingSoon(string name)

    objectName: "composerPlusButton"
    text: "Add attachments"
    implicitWidth: 34
    implicitHeight: 34

    // A menu opened from the keys starts at its first entry.
    property bool menuFromKeys: false

    onClicked: {
        menuFromKeys = visualFocus
        menuLoader.active = !menuLoader.active
    }

    background: Capsule {
        color: Theme.colors.backgroundInputSecondary
    }

    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            symbol: "plus"
            size: 17
            color: Qt.rgba(Theme.colors.textPrimary.r, Theme.colors.textPrimary.g, Theme.colors.textPrimary.b, 0.85)
        }
    }

    Loader {
        id: menuLoader
        active: false
        sourceComponent: Popover {
            parent: button
            x: 0
            y: -height - 6
            visible: true
            onClosed: menuLoader.active = false
            onOpened: if (button.menuFromKeys) attachmentMenu.focusFirstEntry()

            contentItem: ComposerAttachmentMenu {
                id: attachmentMenu
                onPickFile: { menuLoader.active = false; button.pickFile() }
                onPasteImage: { menuLoader.active = false; button.pasteImage() }
                onComingSoon: name => { menuLoader.active = false; button.comingSoon(name) }
            }
        }
    }
}
