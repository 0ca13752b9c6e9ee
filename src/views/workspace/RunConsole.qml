import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Ovri

// The run console: a header with Stop while a program runs, Clear when there is output, and Hide; below it
// everything the runner wrote, coloured by kind, always scrolled to the newest line.
ColumnLayout {
    id: console

    required property WorkspacePanelModel workspace

    objectName: "runConsole"
    spacing: 0

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: bar.implicitHeight + 6
        color: Theme.colors.backgroundCodeHeader

        RowLayout {
            id: bar
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            anchors.topMargin: 3
            anchors.bottomMargin: 3
            spacing: 8

            OvriText {
                text: "CONSOLE"
                font: AppFont.system(10, Font.DemiBold)
                color: Theme.colors.textTertiary
            }

            OvriSpinner {
                visible: console.workspace.isRunning
                running: visible
                size: 10
            }

            Item { Layout.fillWidth: true }

            PanelIconButton {
                objectName: "stopRunButton"
                visible: console.workspace.isRunning
                symbol: "stop.fill"
                toolTip: "Stop"
                onClicked: console.workspace.run()
            }

            PanelIconButton {
                objectName: "clearConsoleButton"
                visible: !console.workspace.isRunning && !console.workspace.consoleIsEmpty
                symbol: "trash"
                toolTip: "Clear console"
                onClicked: console.workspace.clearConsole()
            }

            PanelIconButton {
                objectName: "hideConsoleButton"
                symbol: "chevron.down"
                toolTip: "Hide console"
                onClicked: console.workspace.hideConsole()
            }
        }
    }

    SeparatorLine { Layout.fillWidth: true }

    Flickable {
        id: output
        objectName: "consoleOutput"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: console.workspace.consoleIsEmpty ? placeholder.implicitHeight : consoleText.implicitHeight
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn; visible: output.contentHeight > output.height }

        function followNewest() {
            contentY = Math.max(0, contentHeight - height)
        }
        onContentHeightChanged: followNewest()
        onHeightChanged: followNewest()

        OvriText {
            id: placeholder
            objectName: "consolePlaceholder"
            visible: console.workspace.consoleIsEmpty
            width: output.width
            padding: 10
            text: console.workspace.consolePlaceholder
            font: AppFont.systemMono(11)
            color: Theme.colors.textTertiary
        }

        TextEdit {
            id: consoleText
            objectName: "consoleText"
            visible: !console.workspace.consoleIsEmpty
            width: output.width
            padding: 10
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            font: AppFont.systemMono(11)
            color: Theme.colors.textCode
            selectionColor: Qt.rgba(Theme.accentColor.r, Theme.accentColor.g, Theme.accentColor.b, 0.35)
            activeFocusOnTab: false
            Accessible.role: Accessible.StaticText
            Accessible.name: "Console output"

            ConsoleDocument {
                document: consoleText.textDocument
                palette: Theme.colors
            }
        }
    }
}
