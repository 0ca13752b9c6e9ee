import QtQuick
import Ovri

// The mark of a model that reads images.
SymbolIcon {
    objectName: "visionIndicator"
    symbol: "eyeglasses"
    size: 13
    color: Theme.colors.textTertiary
}
