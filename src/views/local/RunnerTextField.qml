import QtQuick
import Ovri

// The text field of the runner pages' cards: mono 13 on `backgroundInput`, outlined in `borderSubtle`.
OvriTextField {
    font: AppFont.mono(13)
    topPadding: 8
    bottomPadding: 8

    background: RoundedPanel {
        radius: 8
        color: Theme.colors.backgroundInput
        border.color: Theme.colors.borderSubtle
    }
}
