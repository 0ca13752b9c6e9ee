import QtQuick
import Ovri

// One attachment of a sent message: the picture fitted into 220 × 180, or the file chip.
Item {
    id: attachment

    required property string fileName
    required property string kind
    required property string storedFileName
    property real availableWidth: 220

    // The picture's size fitted into 220 × 180, keeping its proportions.
    readonly property real fitScale: Math.min(220 / Math.max(1, picture.pictureSize.width),
                                              180 / Math.max(1, picture.pictureSize.height))

    objectName: picture.failed ? "messageFileChip" : "messagePicture"
    implicitWidth: chip.item ? Math.min(chip.item.implicitWidth, availableWidth)
                             : picture.loaded ? Math.round(picture.pictureSize.width * fitScale) : 0
    implicitHeight: chip.item ? chip.item.implicitHeight
                              : picture.loaded ? Math.round(picture.pictureSize.height * fitScale) : 0

    AttachmentPicture {
        id: picture
        anchors.fill: parent
        visible: !failed
        box: Qt.size(220, 180)
        radius: 12
        kind: attachment.kind
        storedFileName: attachment.storedFileName
    }

    // Made only when needed: a transcript of many pictures builds no chips.
    Loader {
        id: chip
        anchors.fill: parent
        active: picture.failed
        sourceComponent: MessageFileChip {
            fileName: attachment.fileName
        }
    }
}
