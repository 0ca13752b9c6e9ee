import QtQuick
import Ovri

// The switch of the live overlay over the main window and, while it is on, the corner it sits in.
Row {
    id: toggleRow

    readonly property var cornerNames: ["Top right", "Top left", "Bottom right", "Bottom left"]

    spacing: 14

    OvriSwitch {
        id: toggle
        objectName: "nerdToggle"
        anchors.verticalCenter: parent.verticalCenter
        text: "Stats for Nerds (Live)"
        checked: StatisticsOverlaySwitch.isEnabled
        onToggled: StatisticsOverlaySwitch.isEnabled = checked
    }

    Row {
        id: position
        anchors.verticalCenter: parent.verticalCenter
        spacing: 14
        visible: opacity > 0
        opacity: toggle.checked ? 1 : 0

        Behavior on opacity {
            NumberAnimation { duration: 150; easing.type: Easing.OutQuad }
        }

        SeparatorLine { vertical: true; height: 14; anchors.verticalCenter: parent.verticalCenter }
        OvriText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Position"
            font: AppFont.mono(12)
            color: Theme.colors.textSecondary
        }
        ThemedPicker {
            objectName: "overlayCornerPicker"
            anchors.verticalCenter: parent.verticalCenter
            entries: toggleRow.cornerNames
            currentIndex: AppearanceSettings.notificationPosition
            onActivated: index => AppearanceSettings.notificationPosition = index
        }
    }
}
