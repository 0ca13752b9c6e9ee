import QtQuick

// An icon of the symbol table in one colour, drawn at its own size for a sharp result.
Image {
    id: icon

    required property string symbol
    property color color: "white"
    property real size: 16

    implicitWidth: size
    implicitHeight: size
    sourceSize: Qt.size(Math.ceil(size * Screen.devicePixelRatio), Math.ceil(size * Screen.devicePixelRatio))
    source: "image://symbols/" + symbol + "/" + color.toString().substring(1)
    asynchronous: true
    fillMode: Image.PreserveAspectFit
}
