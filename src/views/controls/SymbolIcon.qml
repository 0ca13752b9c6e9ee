import QtQuick

// An icon of the symbol table in one colour, drawn at its own size for a sharp result.
Item {
    id: icon

    required property string symbol
    property color color: "white"
    property real size: 16

    implicitWidth: size
    implicitHeight: size

    Image {
        anchors.fill: parent
        sourceSize: Qt.size(Math.ceil(icon.size * Screen.devicePixelRatio),
                            Math.ceil(icon.size * Screen.devicePixelRatio))
        source: "image://symbols/" + icon.symbol + "/" + icon.color.toString().substring(1)
        asynchronous: true
        fillMode: Image.PreserveAspectFit
    }
}
