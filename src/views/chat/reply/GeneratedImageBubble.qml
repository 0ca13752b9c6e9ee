import QtCore
import QtQuick
import QtQuick.Dialogs
import Qt5Compat.GraphicalEffects
import Ovri

// A generated picture with its caption. Its context menu saves it as PNG where the user chooses; a save
// that fails says so below the picture.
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
        readonly property bool loaded: picture.status === Image.Ready
        visible: loaded
        width: loaded ? Math.min(420, picture.implicitWidth, picture.implicitWidth * 420 / Math.max(1, picture.implicitHeight)) : 0
        height: loaded ? width * picture.implicitHeight / Math.max(1, picture.implicitWidth) : 0

        Image {
            id: picture
            anchors.fill: parent
            source: image.source
            sourceSize: Qt.size(840, 840)
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            smooth: true
            visible: false
        }
        Rectangle {
            id: corners
            anchors.fill: parent
            radius: 14
            visible: false
        }
        OpacityMask {
            anchors.fill: parent
            source: picture
            maskSource: corners
        }
        Rectangle {
            anchors.fill: parent
            radius: 14
            color: "transparent"
            border.width: 1
            border.color: Theme.colors.borderSubtle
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
        visible: picture.status === Image.Error || image.source.toString() === ""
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

    FileDialog {
        id: saveDialog
        fileMode: FileDialog.SaveFile
        nameFilters: ["PNG image (*.png)"]
        defaultSuffix: "png"
        currentFolder: StandardPaths.writableLocation(StandardPaths.PicturesLocation)
        selectedFile: currentFolder + "/" + image.fileName
        onAccepted: image.saveAs(selectedFile)
    }
}
