import QtQuick
import Ovri

// The capsule button of every dialog card: mono medium 14, 18 of padding left and right, 38 high.
// `primary` is the inverse of the page, `secondary` an outline that fills on hover, `destructive` the
// palette's destructive colour (deep enough under its white label), slightly lighter on hover.
PressableButton {
    id: button

    property string style: "primary"

    readonly property color textColor: style === "primary" ? Theme.colors.backgroundPrimary
                                     : style === "secondary" ? Theme.colors.textPrimary : FixedColors.white
    readonly property color fill: style === "primary" ? Theme.colors.textPrimary
                                : style === "secondary" ? (hovered ? Theme.colors.backgroundHover : "transparent")
                                : Theme.colors.destructiveFill

    implicitHeight: 38
    leftPadding: 18
    rightPadding: 18
    font: AppFont.mono(14, Font.Medium)

    contentItem: OvriText {
        text: button.text
        font: button.font
        color: button.textColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideNone
    }

    background: Capsule {
        objectName: button.objectName + "Fill"
        color: button.fill
        opacity: button.style === "destructive" && button.hovered ? 0.9 : 1
        border.width: 1
        border.color: button.style === "secondary" ? Theme.colors.borderMedium : "transparent"
    }
}
