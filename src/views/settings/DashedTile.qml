import QtQuick
import QtQuick.Shapes
import Ovri

// A 26 x 26 tile of radius 6 with a 1 px dashed `borderMedium` edge (3 on, 2 off) and no fill.
Shape {
    implicitWidth: 26
    implicitHeight: 26

    ShapePath {
        strokeColor: Theme.colors.borderMedium
        strokeWidth: 1
        fillColor: "transparent"
        strokeStyle: ShapePath.DashLine
        dashPattern: [3, 2]
        capStyle: ShapePath.FlatCap
        joinStyle: ShapePath.MiterJoin
        startX: 6.5; startY: 0.5
        PathLine { x: 19.5; y: 0.5 }
        PathArc { x: 25.5; y: 6.5; radiusX: 6; radiusY: 6 }
        PathLine { x: 25.5; y: 19.5 }
        PathArc { x: 19.5; y: 25.5; radiusX: 6; radiusY: 6 }
        PathLine { x: 6.5; y: 25.5 }
        PathArc { x: 0.5; y: 19.5; radiusX: 6; radiusY: 6 }
        PathLine { x: 0.5; y: 6.5 }
        PathArc { x: 6.5; y: 0.5; radiusX: 6; radiusY: 6 }
    }
}
