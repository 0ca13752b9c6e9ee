import QtQuick
import Ovri

// A capsule filled with the accent colour while enabled (black label on the white accent, white on
// every other); while disabled, `borderMedium` with a `textSecondary` label. The label scales on press.
PressableButton {
    id: button

    horizontalPadding: 14
    verticalPadding: 7

    contentItem: OvriText {
        text: button.text
        font: AppFont.mono(12, Font.DemiBold)
        horizontalAlignment: Text.AlignHCenter
        color: !button.enabled ? Theme.colors.textSecondary
             : AppearanceSettings.accentColorId === "white" ? FixedColors.black : FixedColors.white
    }

    background: Capsule {
        color: button.enabled ? Theme.accentFill : Theme.colors.borderMedium
    }
}
