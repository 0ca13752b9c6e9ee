import QtQuick
import Ovri

// The two tabs of the statistics page side by side in a rounded track; the active one on a raised fill.
Rectangle {
    id: tabSwitch

    required property string activeTab
    signal chosen(string tab)

    implicitWidth: tabs.implicitWidth + 6
    implicitHeight: tabs.implicitHeight + 6
    radius: 10
    color: Theme.colors.backgroundInputSecondary

    Row {
        id: tabs
        x: 3
        y: 3

        Repeater {
            model: ["Usage", "Cost"]

            delegate: PressableButton {
                id: tab

                required property string modelData
                readonly property bool active: tabSwitch.activeTab === modelData

                objectName: "tab" + modelData
                text: modelData
                leftPadding: 14
                rightPadding: 14
                topPadding: 6
                bottomPadding: 6
                focusRingRadius: 7
                Accessible.checkable: true
                Accessible.checked: active
                background: Rectangle {
                    radius: 7
                    color: tab.active ? Theme.colors.backgroundSelected : "transparent"
                }
                contentItem: OvriText {
                    text: tab.text
                    font: AppFont.mono(12, Font.DemiBold)
                    color: tab.active ? Theme.colors.textPrimary : Theme.colors.textSecondary
                }
                onClicked: tabSwitch.chosen(modelData)
            }
        }
    }
}
