import QtQuick
import Ovri

// What the platform's title bar would give a framed window: the close, minimise and zoom buttons
// and resizing at the edges.
Item {
    id: chrome

    required property Window window

    // The buttons sit 18 px right of where the platform places them, in a title strip 21 px taller
    // than the platform's 28 px, keeping their distance from the strip's bottom.
    readonly property int buttonsX: 7 + 18
    readonly property int buttonsY: 28 + 21 - 6 - 16

    // The edge a window frame would draw, so the window stands out from a desktop of the same colour.
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: Theme.colors.borderSubtle
        visible: chrome.window.visibility === Window.Windowed
    }

    WindowButtons {
        x: chrome.buttonsX
        y: chrome.buttonsY
        window: chrome.window
    }

    WindowResizeEdges {
        anchors.fill: parent
        window: chrome.window
        visible: chrome.window.visibility === Window.Windowed
    }
}
