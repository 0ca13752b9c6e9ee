import QtQuick
import Ovri

// The product's name as set wherever the brand shows: the system font, semibold, in the text colour.
Text {
    property real size: 14

    text: "Ovri"
    textFormat: Text.PlainText
    font: AppFont.system(size, Font.DemiBold)
    color: Theme.colors.textPrimary
}
