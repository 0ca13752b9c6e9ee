import QtQuick
import Ovri

// The soft shadow under its parent card, drawn behind it: one nine-slice image per corner radius, blur
// and colour (image://shadow, made once and shared), stretched to the card. `blur` is how far the shadow
// reaches past the card's edge; `offsetX`/`offsetY` move it. With `overCard` it leaves the card's own shape
// clear and is drawn over the card instead of behind it.
BorderImage {
    id: shadow

    property real cornerRadius: 0
    property int blur: 10
    property real offsetX: 0
    property real offsetY: 0
    property color color: Theme.colors.shadowColor
    property bool overCard: false

    // The image's borders: the blur outside the edge and inside it, and the corner.
    readonly property int slice: 2 * blur + Math.ceil(cornerRadius)

    anchors.fill: parent
    anchors.leftMargin: -blur + offsetX
    anchors.rightMargin: -blur - offsetX
    anchors.topMargin: -blur + offsetY
    anchors.bottomMargin: -blur - offsetY
    z: overCard ? 0 : -1
    source: "image://shadow/" + Math.ceil(cornerRadius) + "/" + blur + "/" + color.toString().substring(1)
            + (overCard ? "/" + offsetX + "/" + offsetY : "")
    border.left: slice
    border.right: slice
    border.top: slice
    border.bottom: slice
}
