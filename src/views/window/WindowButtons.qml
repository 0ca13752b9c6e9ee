import QtQuick
import Ovri

// Close, minimise and zoom, left to right; their symbols show while the pointer is over the group.
Row {
    id: buttons

    required property Window window
    readonly property bool zoomed: window.visibility === Window.Maximized

    spacing: 6

    HoverHandler {
        id: hover
    }

    WindowButton {
        objectName: "closeButton"
        text: "Close"
        symbol: "xmark"
        hoverColor: Theme.colors.destructive
        showsSymbol: hover.hovered
        active: buttons.window.active
        onClicked: buttons.window.close()
    }

    WindowButton {
        objectName: "minimiseButton"
        text: "Minimize"
        symbol: "minus"
        showsSymbol: hover.hovered
        active: buttons.window.active
        onClicked: buttons.window.showMinimized()
    }

    WindowButton {
        objectName: "zoomButton"
        text: buttons.zoomed ? "Restore" : "Zoom"
        symbol: buttons.zoomed ? "arrow.down.right.and.arrow.up.left" : "arrow.up.left.and.arrow.down.right"
        showsSymbol: hover.hovered
        active: buttons.window.active
        onClicked: buttons.zoomed ? buttons.window.showNormal() : buttons.window.showMaximized()
    }
}
