import QtQuick
import Ovri

// A rounded rectangle with a fill and a 1 px outline, `backgroundElevated` in `borderSubtle` with radius
// 10 unless the caller says otherwise.
Rectangle {
    radius: 10
    color: Theme.colors.backgroundElevated
    border.width: 1
    border.color: Theme.colors.borderSubtle
}
