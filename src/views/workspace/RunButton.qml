import QtQuick
import Ovri

// Run, or Stop while a program runs: a capsule in `textPrimary` with its label in `backgroundPrimary`.
PressableButton {
    id: button

    required property bool isRunning
    required property bool canRun
    required property string help

    objectName: "runButton"
    text: isRunning ? "Stop" : "Run"
    toolTip: help
    enabled: isRunning || canRun
    opacity: enabled ? 1 : 0.4
    leftPadding: 10
    rightPadding: 10
    topPadding: 5
    bottomPadding: 5

    background: Capsule {
        color: Theme.colors.textPrimary
    }

    contentItem: Row {
        spacing: 4

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: button.isRunning ? "stop.fill" : "play.fill"
            size: 9
            color: Theme.colors.backgroundPrimary
        }

        OvriText {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: AppFont.system(11, Font.DemiBold)
            color: Theme.colors.backgroundPrimary
        }
    }
}
