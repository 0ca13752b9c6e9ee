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
            readonly property bool atLeft: modelData & Qt.LeftEdge
            readonly property bool atRight: modelData & Qt.RightEdge
            readonly property bool atTop: modelData & Qt.TopEdge
            readonly property bool atBottom: modelData & Qt.BottomEdge
            readonly property bool corner: (atLeft || atRight) && (atTop || atBottom)

            x: atLeft ? 0 : atRight ? resizer.width - resizer.thickness : resizer.thickness
            y: atTop ? 0 : atBottom ? resizer.height - resizer.thickness : resizer.thickness
            width: atLeft || atRight ? resizer.thickness : resizer.width - 2 * resizer.thickness
            height: atTop || atBottom ? resizer.thickness : resizer.height - 2 * resizer.thickness
            cursorShape: corner ? ((atLeft && atTop) || (atRight && atBottom) ? Qt.SizeFDiagCursor : Qt.SizeBDiagCursor)
                                : (atLeft || atRight) ? Qt.SizeHorCursor : Qt.SizeVerCursor
            onPressed: resizer.window.startSystemResize(modelData)
        }
    }
}
