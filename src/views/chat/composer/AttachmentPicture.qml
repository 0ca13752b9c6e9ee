import QtQuick
import Ovri

// An attachment's stored picture with rounded corners, decoded off the interface thread at `box` (fitted
// into it, or covering and cut to it when `covering`). A file attachment, or a picture that is missing or
// cannot be read, shows `fallback` instead.
Item {
    id: picture

    required property string kind
    required property string storedFileName
    property bool covering: false
    property size box: Qt.size(width, height)
    property real radius: 0
    property Component fallback

    readonly property bool isImage: kind === "image" && storedFileName !== ""
    readonly property bool failed: !isImage || image.status === Image.Error
    readonly property bool loaded: image.status === Image.Ready
    // The decoded picture's size, for views that size themselves to it.
    readonly property size pictureSize: Qt.size(image.implicitWidth, image.implicitHeight)

    Image {
        id: image
        objectName: "attachmentPictureShown"
        anchors.fill: parent
        visible: picture.loaded
        asynchronous: true
        cache: false // the provider keeps its own small cache
        sourceSize: picture.box
        fillMode: Image.PreserveAspectFit
        // The provider cuts and rounds the picture: drawn as it comes, it needs no effect to shape it.
        source: picture.isImage ? "image://attachment/" + (picture.covering ? "fill/" : "fit/")
                                  + picture.radius / Math.max(1, picture.box.width) + "/"
                                  + encodeURIComponent(picture.storedFileName) : ""
    }

    Loader {
        objectName: "attachmentFallback"
        anchors.fill: parent
        active: picture.failed && picture.fallback !== null
        visible: active
        sourceComponent: picture.fallback
    }
}
