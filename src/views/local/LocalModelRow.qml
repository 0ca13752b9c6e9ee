import QtQuick
import Ovri

// One model on this computer: maker badge, name with runner and detail and specs (a link to its page when
// it has one), Chat, and the trash button that asks before deleting.
Item {
    id: row

    required property ModelLibraryModel library
    // {id, displayName, line, specs, brand, link, linkTarget, linkTip}
    required property var record

    implicitHeight: content.implicitHeight + 20

    Row {
        id: content
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: row.width - 32
        spacing: 12

        ModelOriginBadge {
            anchors.verticalCenter: parent.verticalCenter
            brand: row.record.brand
            size: 28
        }

        PressableButton {
            id: info
            objectName: "localName_" + row.record.id
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - 40 - chat.width - trash.width - 36
            text: row.record.displayName
            enabled: row.record.link !== ""
            pressFeedback: false
            focusRingRadius: 6
            toolTip: row.record.linkTip
            onClicked: row.record.link === "ollama" ? row.library.openOllamaLibraryPage(row.record.linkTarget)
                                                    : row.library.openHuggingFacePage(row.record.linkTarget)

            contentItem: Column {
                spacing: 2

                OvriText {
                    width: info.width
                    text: row.record.displayName
                    font: AppFont.mono(13, Font.Medium)
                }

                OvriText {
                    width: info.width
                    text: row.record.line
                    font: AppFont.mono(11)
                    color: Theme.colors.textTertiary
                }

                OvriText {
                    width: info.width
                    visible: row.record.specs !== ""
                    text: row.record.specs
                    font: AppFont.mono(10.5)
                    color: Theme.colors.textTertiary
                }
            }
        }

        LibraryChatButton {
            id: chat
            anchors.verticalCenter: parent.verticalCenter
            onClicked: row.library.startChat(row.record.id)
        }

        PressableButton {
            id: trash
            objectName: "deleteLocal_" + row.record.id
            anchors.verticalCenter: parent.verticalCenter
            width: 26
            height: 26
            text: "Delete from this computer"
            toolTip: PlatformTerms.localized("Delete from this Mac")
            onClicked: row.library.requestDeletion(row.record.id)
            contentItem: Item {
                SymbolIcon {
                    anchors.centerIn: parent
                    symbol: "trash"
                    size: 12
                    color: Theme.colors.textSecondary
                }
            }
        }
    }
}
