import QtCore
import QtQuick
import QtQuick.Dialogs
import Ovri

// Saving the workspace: the folder chooser, then, when files of the same paths are already there, a list of
// them to confirm before they are replaced; a failure is told in a dialog of its own.
Item {
    id: flow

    required property WorkspacePanelModel workspace
    property url chosenFolder
    property var existingPaths: []
    property string failure

    function start() {
        chooser.currentFolder = SaveLocation.existingFolder(StandardPaths.writableLocation(StandardPaths.DocumentsLocation))
        SystemDialogs.open(chooser)
    }

    FolderDialog {
        id: chooser
        title: flow.workspace.exportMessage
        acceptLabel: "Save Here"
        onAccepted: {
            flow.chosenFolder = selectedFolder
            flow.existingPaths = flow.workspace.existingExportPaths(selectedFolder)
            if (flow.existingPaths.length > 0)
                replaceDialog.active = true
            else
                flow.workspace.exportTo(selectedFolder)
        }
    }

    Loader {
        id: replaceDialog
        active: false
        sourceComponent: ReplaceFilesDialog {
            paths: flow.existingPaths
            onConfirmed: {
                flow.workspace.exportTo(flow.chosenFolder)
                close()
            }
            onClosed: replaceDialog.active = false
            Component.onCompleted: open()
        }
    }

    Loader {
        id: failureDialog
        active: flow.failure !== ""
        sourceComponent: ExportFailedDialog {
            message: flow.failure
            onClosed: flow.failure = ""
            Component.onCompleted: open()
        }
    }

    Connections {
        target: flow.workspace
        function onExportFailed(message) { flow.failure = message }
    }
}
