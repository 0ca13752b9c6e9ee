import QtQuick
import QtQuick.Layouts
import Ovri

// The panel's footer: whether files are being written, a program runs or all is idle; the console button
// while the console has something; the selected file's line count and language.
RowLayout {
    id: bar

    required property WorkspacePanelModel workspace
    readonly property bool busy: workspace.isStreamingFiles || workspace.isRunning

    objectName: "workspaceStatusBar"
    spacing: 10

    Row {
        spacing: 5

        StreamingDot {
            anchors.verticalCenter: parent.verticalCenter
            visible: bar.busy
        }

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            visible: !bar.busy
            width: 6
            height: 6
            radius: 3
            color: Theme.colors.textTertiary
        }

        OvriText {
            objectName: "workspaceStatus"
            text: bar.workspace.isStreamingFiles ? "Generating…" : bar.workspace.isRunning ? "Running…" : "Ready"
            font: AppFont.system(10.5)
            color: Theme.colors.textTertiary
        }
    }

    PressableButton {
        id: consoleToggle
        objectName: "consoleToggle"
        readonly property bool lit: bar.workspace.showConsole && bar.workspace.mode === WorkspacePanelModel.Code

        visible: !bar.workspace.consoleIsEmpty || bar.workspace.isRunning
        text: "Console"
        toolTip: bar.workspace.showConsole ? "Hide console" : "Show console"
        focusRingRadius: 4
        onClicked: bar.workspace.toggleConsole()

        contentItem: Row {
            spacing: 4

            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                symbol: "terminal"
                size: 9
                color: consoleToggle.lit ? Theme.colors.textPrimary : Theme.colors.textTertiary
            }

            OvriText {
                text: "Console"
                font: AppFont.system(10.5)
                color: consoleToggle.lit ? Theme.colors.textPrimary : Theme.colors.textTertiary
            }
        }
    }

    Item { Layout.fillWidth: true }

    OvriText {
        objectName: "lineCount"
        visible: bar.workspace.selectedPath !== ""
        text: bar.workspace.lineCountText
        font: AppFont.system(10.5)
        color: Theme.colors.textTertiary
    }

    OvriText {
        objectName: "fileLanguage"
        visible: text !== ""
        text: bar.workspace.languageText
        font: AppFont.system(10.5)
        color: Theme.colors.textTertiary
    }
}
