import QtCore
import QtQuick
import Ovri

// A generated picture with its caption. Its context menu (a right click, or the Menu key or Shift+F10 on
// the picture, a Tab stop) saves it as PNG where the user chooses; a save that fails says so below the
// picture.
Column {
    id: bubble

    required property string content
    required property var attachments

    objectName: "generatedImage"
    spacing: 8

    GeneratedImage {
        id: image
        attachments: bubble.attachments
    }

    Item {
        id: frame
        readonly property size pictureSize: picture.pictureSize
        visible: picture.loaded
        width: picture.loaded ? Math.min(420, pictureSize.width, pictureSize.width * 420 / Math.max(1, pictureSize.height)) : 0
        height: picture.loaded ? width * pictureSize.height / Math.max(1, pictureSize.width) : 0
        objectName: "generatedPicture"
        activeFocusOnTab: visible
        Accessible.role: Accessible.Graphic
        Accessible.name: image.fileName
        Keys.onPressed: event => menu.popupOnMenuKey(event, frame)

        AttachmentPicture {
            id: picture
            anchors.fill: parent
            box: Qt.size(420, 420)
            radius: 14
            kind: "image"
            storedFileName: image.storedFileName
        }
        Rectangle {
            anchors.fill: parent
            radius: 14
            color: "transparent"
            border.width: 1
            border.color: Theme.colors.borderSubtle
        }

        FocusRing {
            shown: frame.VisualFocus.active
            cornerRadius: 14
        }

        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: menu.popup()
        }

        OvriMenu {
            id: menu
            objectName: "imageMenu"
            OvriMenuItem {
                objectName: "saveImageAsItem"
                text: "Save Image As…"
                onTriggered: saveDialog.open()
            }
        }
    }

    OvriText {
        objectName: "imageUnavailable"
        visible: picture.failed
        text: "This generated image is no longer available."
        font: AppFont.sans(AppFont.bodySize)
        color: Theme.colors.textTertiary
    }

    OvriText {
        visible: bubble.content.length > 0
        width: Math.min(implicitWidth, bubble.width)
        text: bubble.content
        wrapMode: Text.Wrap
        font: AppFont.sans(AppFont.secondarySize)
        color: Theme.colors.textSecondary
    }

    OvriText {
        objectName: "imageSaveError"
        visible: image.saveError.length > 0
        width: Math.min(implicitWidth, bubble.width)
        text: image.saveError
        wrapMode: Text.Wrap
        font: AppFont.sans(AppFont.secondarySize)
        color: Theme.colors.destructive
    }

    SaveFileDialog {
        id: saveDialog
        title: "Save Image As"
        nameFilters: ["PNG image (*.png)"]
        defaultSuffix: "png"
        suggestedFile: StandardPaths.writableLocation(StandardPaths.PicturesLocation) + "/" + image.fileName
        onChosen: (file) => image.saveAs(file)
    }
}
