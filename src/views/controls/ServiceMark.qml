import QtQuick
import Ovri

// A service's shipped mark. The marks are drawn in one colour, given here so that they show on the
// background they stand on (the palette's text colour unless told otherwise); coloured marks keep theirs.
Image {
    id: mark

    required property string name
    property real size: 20
    property color color: Theme.colors.textPrimary

    width: size
    height: size
    source: "image://servicelogos/" + name + "/" + color.toString().substring(1)
    sourceSize: Qt.size(Math.ceil(size * Screen.devicePixelRatio), Math.ceil(size * Screen.devicePixelRatio))
    fillMode: Image.PreserveAspectFit
    asynchronous: true
}
