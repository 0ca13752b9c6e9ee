import QtQuick
import QtQuick.Dialogs
import Ovri

// The file chooser of the window: the desktop's open dialog for one file of any kind, over `window`.
FileChooser {
    id: chooser

    property Window window

    onOpenRequested: SystemDialogs.open(dialog)

    property FileDialog dialog: FileDialog {
        title: "Add photos & files"
        fileMode: FileDialog.OpenFile
        parentWindow: chooser.window
        onAccepted: chooser.finish(selectedFile)
    }
}
