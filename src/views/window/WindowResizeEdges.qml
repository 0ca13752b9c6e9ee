import QtQuick

// Thin strips along the window's edges and corners that hand resizing to the window manager.
Item {
    id: resizer

    required property Window window
    readonly property int thickness: 6

    Repeater {
        model: [Qt.LeftEdge, Qt.RightEdge, Qt.TopEdge, Qt.BottomEdge, Qt.TopEdge | Qt.LeftEdge,
            Qt.TopEdge | Qt.RightEdge, Qt.BottomEdge | Qt.LeftEdge, Qt.BottomEdge | Qt.RightEdge]

        MouseArea {
            required property int modelData
            readonly property bool left: modelData & Qt.LeftEdge
            readonly property bool right: modelData & Qt.RightEdge
            readonly property bool top: modelData & Qt.TopEdge
            readonly property bool bottom: modelData & Qt.BottomEdge
            readonly property bool corner: (left || right) && (top || bottom)

            x: left ? 0 : right ? resizer.width - resizer.thickness : resizer.thickness
            y: top ? 0 : bottom ? resizer.height - resizer.thickness : resizer.thickness
            width: left || right ? resizer.thickness : resizer.width - 2 * resizer.thickness
            height: top || bottom ? resizer.thickness : resizer.height - 2 * resizer.thickness
            cursorShape: corner ? ((left && top) || (right && bottom) ? Qt.SizeFDiagCursor : Qt.SizeBDiagCursor)
                                : (left || right) ? Qt.SizeHorCursor : Qt.SizeVerCursor
            onPressed: resizer.window.startSystemResize(modelData)
        }
    }
}
