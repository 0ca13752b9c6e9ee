import QtQuick
import Ovri

// An upper-case caption in mono semibold with a little letter spacing.
OvriText {
    property real size: 10
    property real spacing: 0.6

    font.family: AppFont.mono(size).family
    font.pixelSize: size
    font.weight: Font.DemiBold
    font.letterSpacing: spacing
    color: Theme.colors.textTertiary
}
