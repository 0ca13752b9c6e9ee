import QtQuick
import Ovri

// A section label of the custom provider editor: mono 12 semibold, `textSecondary`.
OvriText {
    font: AppFont.mono(12, Font.DemiBold)
    color: Theme.colors.textSecondary
}
