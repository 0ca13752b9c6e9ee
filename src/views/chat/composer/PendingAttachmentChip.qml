import QtQuick
import Ovri

// One pending attachment: its picture (or a document symbol for a file, or a picture that cannot be read),
// its name on one line, "Image" or "File", and a remove button. As wide as its name needs.
Rectangle {
    id: chip

    required property string fileName
    required property string kind
    required property string storedFileName

    signal removeRequested()

    objectName: "pendingAttachmentChip"
    implicitWidth: content.width + 20
    implicitHeight: content.height + 16
    radius: 12
    color: Theme.colors.backgroundChip
    border.width: 1
    border.color: Theme.colors.borderSubtle

    Row {
        id: content
        x: 10
        y: 8
        spacing: 8

        AttachmentPicture {
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            radius: 8
            covering: true
            kind: chip.kind
            storedFileName: chip.storedFileName

            fallback: Rectangle {
                radius: 8
                color: Theme.colors.backgroundInput

                SymbolIcon {
                    anchors.centerIn: parent
                    symbol: "doc.fill"
                    size: 18
                    color: Theme.colors.textSecondary
                }
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            OvriText {
                text: chip.fileName
                elide: Text.ElideNone
                font: AppFont.sans(12, Font.Medium)
            }

            OvriText {
                objectName: "pendingAttachmentKind"
                text: chip.kind === "image" ? "Image" : "File"
                font: AppFont.sans(10)
                color: Theme.colors.textSecondary
            }
        }

        PressableButton {
            objectName: "removeAttachmentButton"
            anchors.verticalCenter: parent.verticalCenter
            text: "Remove " + chip.fileName
            implicitWidth: 14
            implicitHeight: 14
            onClicked: chip.removeRequested()

            contentItem: SymbolIcon {
                symbol: "xmark.circle.fill"
                size: 14
                color: Theme.colors.textSecondary
            }
        }
    }
}
