import QtQuick
import Ovri

// The attachments of a sent user message, one under the other and flush right: each picture at most
// 220 × 180 with rounded corners, every other attachment (or a picture that cannot be read) as a file chip.
// Clicking them does nothing.
Column {
    id: view

    // The message's attachments: maps with id, fileName, kind and storedFileName.
    property var attachments: []

    objectName: "messageAttachmentsView"
    spacing: 8

    Repeater {
        model: view.attachments

        delegate: MessageAttachmentItem {
            required property var modelData
            anchors.right: parent.right
            availableWidth: view.width
            fileName: modelData.fileName
            kind: modelData.kind
            storedFileName: modelData.storedFileName
        }
    }
}
