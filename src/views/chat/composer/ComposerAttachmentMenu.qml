import QtQuick
import Ovri

// The plus button's menu: adding a file or a pasted image, then five features not offered yet, which only
// report their names. Up and Down move the keys from entry to entry, round the menu. The menu does nothing
// itself; its host acts on the signals.
Column {
    id: menu

    signal pickFile()
    signal pasteImage()
    signal comingSoon(string name)

    // Gives the keys to the first entry, which the keys then move from.
    function focusFirstEntry() {
        entries()[0].forceActiveFocus(Qt.TabFocusReason)
    }

    function entries() {
        const rows = []
        for (let index = 0; index < children.length; ++index) {
            if (children[index] instanceof AttachmentMenuRow)
                rows.push(children[index])
        }
        return rows
    }

    function move(step) {
        const rows = entries()
        const at = rows.findIndex(row => row.activeFocus)
        rows[(at + step + rows.length) % rows.length].forceActiveFocus(Qt.TabFocusReason)
    }

    width: 260
    topPadding: 6
    bottomPadding: 6
    spacing: 2
    Accessible.role: Accessible.PopupMenu
    Accessible.name: "Add attachments"
    Keys.onUpPressed: move(-1)
    Keys.onDownPressed: move(1)

    AttachmentMenuRow { objectName: "menuAddFiles"; symbol: "paperclip"; title: "Add photos & files"; onClicked: menu.pickFile() }
    AttachmentMenuRow { objectName: "menuPasteImage"; symbol: "doc.on.clipboard"; title: "Paste image"; onClicked: menu.pasteImage() }

    Item {
        width: menu.width
        height: 9

        SeparatorLine {
            x: 8
            y: 4
            width: parent.width - 16
        }
    }

    AttachmentMenuRow { objectName: "menuCreateImage"; symbol: "photo"; title: "Create image"; onClicked: menu.comingSoon("Image generation") }
    AttachmentMenuRow { objectName: "menuThinking"; symbol: "lightbulb"; title: "Thinking"; onClicked: menu.comingSoon("Extended thinking") }
    AttachmentMenuRow { objectName: "menuDeepResearch"; symbol: "binoculars"; title: "Deep research"; onClicked: menu.comingSoon("Deep research") }
    AttachmentMenuRow { objectName: "menuShoppingResearch"; symbol: "bag"; title: "Shopping research"; onClicked: menu.comingSoon("Shopping research") }
    AttachmentMenuRow { objectName: "menuMore"; symbol: "ellipsis"; title: "More"; showsChevron: true; onClicked: menu.comingSoon("More tools") }
}
