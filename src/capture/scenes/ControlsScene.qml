import QtQuick
import QtQuick.Templates as T
import Ovri

// Every base control in its states: texts, buttons, capsules and panels, list rows, a menu, text fields,
// switches, spinners, a tooltip, a settings card and a dialog card over its backdrop.
Rectangle {
    id: scene

    color: Theme.colors.backgroundPrimary
    implicitHeight: content.implicitHeight + 48

    Column {
        id: content
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 20

        Column {
            spacing: 6
            OvriText { text: "OvriText: mono 13, textPrimary" }
            OvriText { text: "Sans body text at the chosen size"; font: AppFont.sans(AppFont.bodySize) }
            OvriText { text: "Secondary text"; font: AppFont.sans(AppFont.secondarySize); color: Theme.colors.textSecondary }
            OvriText { width: 260; text: "A long line that does not fit is cut off with an ellipsis at its end" }
            SelectableText { width: 380; text: "SelectableText: read-only, selectable, wrapping across lines when it is longer than its width." }
        }

        Row {
            spacing: 12
            AccentButton { text: "Save" }
            AccentButton { text: "Disabled"; enabled: false }
            Capsule {
                width: 90
                height: 30
                color: Theme.colors.backgroundChip
                OvriText { anchors.centerIn: parent; text: "Capsule"; font: AppFont.mono(11, Font.Medium) }
            }
            Capsule {
                width: 110
                height: 30
                border.width: 1
                border.color: Theme.colors.borderMedium
                OvriText { anchors.centerIn: parent; text: "Outlined"; font: AppFont.mono(12, Font.DemiBold) }
            }
            PressableButton {
                width: 110
                height: 30
                text: "Focused"
                focusRingRadius: 15
                background: Capsule { color: Theme.colors.backgroundHover }
                contentItem: OvriText { text: "Focus ring"; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                FocusRing { shown: true; cornerRadius: 15 }
            }
        }

        Row {
            spacing: 24

            Rectangle {
                width: 240
                height: 150
                color: Theme.colors.backgroundSidebar
                radius: 10

                Column {
                    x: 8
                    y: 8
                    width: parent.width - 16
                    ListRow { width: parent.width; text: "Selected chat"; isSelected: true }
                    ListRow { width: parent.width; text: "A chat with a title too long to fit in the row" }
                    ListRow { width: parent.width; text: "Projects"; symbol: "sparkles" }
                    ListRow { width: parent.width; text: "Settings row"; symbol: "cpu"; variant: ListRow.Variant.Settings; isSelected: true }
                }
            }

            Item {
                width: 200
                height: 150

                OvriMenu {
                    visible: true
                    closePolicy: T.Popup.NoAutoClose
                    OvriMenuItem { text: "Copy"; symbol: "doc.on.doc" }
                    OvriMenuItem { text: "Rename" }
                    OvriMenuItem { text: "Disabled"; enabled: false }
                    OvriMenuItem { text: "Delete"; symbol: "xmark"; destructive: true }
                }
            }

            Column {
                spacing: 12
                OvriSwitch { checked: true; text: "On" }
                OvriSwitch { text: "Off" }
                Row {
                    spacing: 10
                    OvriSpinner {}
                    OvriSpinner { size: 24 }
                }
                PressableButton {
                    id: tipped
                    width: 90
                    height: 24
                    contentItem: OvriText { text: "Tooltip"; color: Theme.colors.textSecondary }
                    OvriToolTip { text: "Shown under its control"; visible: true; delay: 0 }
                }
            }
        }

        Row {
            spacing: 12
            OvriTextField { width: 240; placeholderText: "Chat title" }
            OvriTextField { width: 240; text: "Weekly planning" }
        }

        Row {
            spacing: 24

            SettingsCard {
                width: 340

                Item {
                    width: parent.width
                    height: 56
                    OvriText { x: 16; anchors.verticalCenter: parent.verticalCenter; text: "Automatic Update Check"; font: AppFont.mono(13, Font.DemiBold) }
                    OvriSwitch { anchors.right: parent.right; anchors.rightMargin: 16; anchors.verticalCenter: parent.verticalCenter; checked: true }
                }
                SeparatorLine { width: parent.width }
                Item {
                    width: parent.width
                    height: 56
                    OvriText { x: 16; anchors.verticalCenter: parent.verticalCenter; text: "SettingsCard row"; color: Theme.colors.textSecondary }
                    AccentButton { anchors.right: parent.right; anchors.rightMargin: 16; anchors.verticalCenter: parent.verticalCenter; text: "Add" }
                }
            }
        }

        // The dialog card's frame over its backdrop, as a modal DialogCard draws it.
        Rectangle {
            width: 420 + 2 * 80
            height: dialog.height + 2 * 40
            color: Theme.colors.backgroundOverlay

            CardFrame {
                id: dialog
                x: 80
                y: 32
                width: 420
                height: dialogContent.implicitHeight + 48

                Column {
                    id: dialogContent
                    x: 24
                    y: 24
                    width: parent.width - 48
                    spacing: 14
                    OvriText { text: "Rename chat"; font: AppFont.mono(18, Font.DemiBold) }
                    OvriTextField { width: parent.width; text: "Weekly planning" }
                    Row {
                        anchors.right: parent.right
                        spacing: 10
                        AccentButton { text: "Rename" }
                    }
                }
            }
        }
    }
}
