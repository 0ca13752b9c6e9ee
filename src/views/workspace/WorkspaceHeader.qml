import QtQuick
import QtQuick.Layouts
import Ovri

// The panel's header: the badge and title, the file count, then Run, the mode toggle and export when there
// are files, and the close button.
RowLayout {
    id: header

    required property WorkspacePanelModel workspace

    signal exportRequested()
    signal closeRequested()

    spacing: 8

    Rectangle {
        Layout.preferredWidth: 24
        Layout.preferredHeight: 24
        radius: 6
        color: Theme.colors.backgroundChipSecondary

        SymbolIcon {
            anchors.centerIn: parent
            symbol: "chevron.left.forwardslash.chevron.right"
            size: 11
            color: Theme.colors.textSecondary
        }
    }

    // Where the desktop's font runs wide, the title is set smaller to fit, down to 10, and cut only past
    // that: the file count stays whole and the header never outgrows the panel.
    OvriText {
        objectName: "workspaceTitle"
        Layout.fillWidth: true
        Layout.maximumWidth: implicitWidth
        text: "Workspace"
        font: AppFont.system(13, Font.DemiBold)
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 10
    }

    OvriText {
        objectName: "workspaceFileCount"
        visible: header.workspace.hasFiles
        text: header.workspace.fileCountText
        font: AppFont.system(11)
        color: Theme.colors.textTertiary
    }

    Item {
        Layout.fillWidth: true
        Layout.minimumWidth: 8
    }

    RunButton {
        visible: header.workspace.hasFiles
        isRunning: header.workspace.isRunning
        canRun: header.workspace.canRun
        help: header.workspace.runHelp
        onClicked: header.workspace.run()
    }

    ModeToggle {
        visible: header.workspace.hasFiles
        workspace: header.workspace
    }

    PanelIconButton {
        objectName: "exportButton"
        visible: header.workspace.hasFiles
        symbol: header.workspace.justExported ? "checkmark" : "square.and.arrow.down"
        toolTip: PlatformTerms.localized("Save project to your Mac")
        onClicked: header.exportRequested()
    }

    PanelIconButton {
        objectName: "closeWorkspaceButton"
        symbol: "xmark"
        toolTip: "Close workspace"
        onClicked: header.closeRequested()
    }
}
