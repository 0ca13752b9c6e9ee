import QtQuick
import Ovri

// The frame of dialog cards, sheets and popovers: `backgroundPopover`, a 1 px `borderSubtle` outline and
// a black shadow at 30 % below it.
Rectangle {
    property int shadowBlur: 40
    property real shadowOffset: 16

    radius: 20
    color: Theme.colors.backgroundPopover
    border.width: 1
    border.color: Theme.colors.borderSubtle

    CardShadow {
        cornerRadius: parent.radius
        blur: parent.shadowBlur
        offsetY: parent.shadowOffset
        color: FixedColors.cardShadow
    }
}
