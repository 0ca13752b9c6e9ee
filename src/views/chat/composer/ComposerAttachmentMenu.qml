import QtQuick
import Ovri

// The plus button's menu: adding a file or a pasted image, then five features not offered yet, which only
// report their names. The menu does nothing itself; its host acts on the signals.
Column {
    id: menu

    signal pickFile()
    signal pasteImage()
    signal comingSoon(string name)

    width: 260
    topPadding: 6
    bottomPadding: 6
    spacing: 2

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
