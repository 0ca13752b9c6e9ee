import QtQuick
import Ovri

// Theme, text size, accent colour and two chat options; each choice is stored and applied at once.
SettingsPageFrame {
    id: page

    title: "Appearance"
    cardSpacing: 20

    AppearanceSettingsModel { id: model }

    SettingsSection {
        width: parent.width
        label: "Theme"

        SettingsCard {
            width: parent.width

            AppearanceRow {
                width: parent.width
                title: "Appearance"
                detail: "Choose how Ovri looks."
                ThemedPicker {
                    objectName: "themePicker"
                    entries: model.themeNames
                    currentIndex: model.themeIndex
                    onActivated: (index) => model.themeIndex = index
                }
            }
            SeparatorLine { x: 16; width: parent.width - 32 }
            AppearanceRow {
                width: parent.width
                title: "Font Size"
                detail: "Adjust the app's font size."
                ThemedPicker {
                    objectName: "fontSizePicker"
                    entries: model.fontSizeNames
                    currentIndex: model.fontSizeIndex
                    onActivated: (index) => model.fontSizeIndex = index
                }
            }
            SeparatorLine { x: 16; width: parent.width - 32 }
            AppearanceRow {
                width: parent.width
                title: "Accent Color"
                detail: "Used for buttons, links, and selection states."
                bottomExtra: 4
            }
            AccentColorGrid {
                x: 20
                width: parent.width - 40
                options: model.accentOptions
                selectedId: AppearanceSettings.accentColorId
                onChosen: (id) => model.chooseAccent(id)
            }
            Item { width: 1; height: 18 }
        }
    }

    SettingsSection {
        width: parent.width
        label: "Chat"

        SettingsCard {
            width: parent.width

            SettingsSwitchRow {
                objectName: "coloredUserBubble"
                width: parent.width
                title: "Colored user bubble"
                detail: "Tint your own messages with the accent color instead of a neutral gray."
                titleFont: AppFont.mono(14, Font.DemiBold)
                detailFont: AppFont.sans(12)
                detailColor: Theme.colors.textSecondary
                horizontalInset: 20
                textSpacing: 4
                checked: AppearanceSettings.coloredUserBubble
                onToggled: (on) => AppearanceSettings.coloredUserBubble = on
            }
            SeparatorLine { x: 16; width: parent.width - 32 }
            SettingsSwitchRow {
                objectName: "showTokenSpeed"
                width: parent.width
                title: "Show token speed"
                detail: "Display tokens/sec and token count inline below assistant messages."
                titleFont: AppFont.mono(14, Font.DemiBold)
                detailFont: AppFont.sans(12)
                detailColor: Theme.colors.textSecondary
                horizontalInset: 20
                textSpacing: 4
                checked: AppearanceSettings.showTokenSpeed
                onToggled: (on) => AppearanceSettings.showTokenSpeed = on
            }
        }
    }

    PressableButton {
        objectName: "resetAppearanceButton"
        text: "Reset appearance to defaults"
        topPadding: 4
        contentItem: Row {
            spacing: 6
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                symbol: "arrow.counterclockwise"
                size: 12
                color: Theme.colors.destructive
            }
            OvriText {
                anchors.verticalCenter: parent.verticalCenter
                text: "Reset appearance to defaults"
                font: AppFont.mono(13, Font.Medium)
                color: Theme.colors.destructive
            }
        }
        onClicked: resetConfirmation.active = true
    }

    Loader {
        id: resetConfirmation
        objectName: "resetConfirmation"
        active: false
        sourceComponent: ConfirmationDialog {
            title: "Reset Appearance?"
            message: "This will reset all appearance settings to their defaults."
            actionTitle: "Reset"
            visible: true
            onConfirmed: model.resetToDefaults()
            onClosed: resetConfirmation.active = false
        }
    }
}
