import QtQuick
import Ovri

// The attachments waiting to go with the next message, one chip each in the order they were added; the
// strip scrolls sideways when they are wider than the composer. Removing asks the host by attachment id.
Flickable {
    id: bar

    // The pending attachments: rows with id, fileName, kind and storedFileName.
    property alias model: chips.model
    property real topPadding: 0

    signal removeRequested(string id)

    objectName: "pendingAttachmentsBar"
    implicitHeight: topPadding + row.height + 8
    contentWidth: row.width + 32
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Row {
        id: row
        x: 16
        y: bar.topPadding
        spacing: 10

        Repeater {
            id: chips

            delegate: PendingAttachmentChip {
                required property var model
                anchors.verticalCenter: parent.verticalCenter
                onRemoveRequested: bar.removeRequested(model.id)
            }
        }
    }
}
