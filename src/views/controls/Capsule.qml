import QtQuick

// A shape with fully round ends (a circle when square). Callers give the fill (`color`) and, for an
// outline, `border.color` and `border.width` (1 px in the design). Continuous corners are drawn as a
// plain radius, here and in RoundedPanel.
Rectangle {
    radius: Math.min(width, height) / 2
    color: "transparent"
    border.width: 0
}
