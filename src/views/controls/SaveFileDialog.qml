import QtQuick
import QtQuick.Dialogs
import Ovri

// Asks where to save a file: the save dialog starts at `suggestedFile` when its folder exists (else the
// same name in the home folder), its accept button says "Save", and a full path typed as the name is taken.
// A file that is already there is replaced only once the user confirms it, however it was chosen (typed,
// picked, double-clicked, in the desktop's dialog or Qt's own); `chosen` then carries exactly that file.
Item {
    id: saver

    property string title
    property url suggestedFile
    property var nameFilters: []
    property string defaultSuffix

    signal chosen(url file)

    function open() {
        dialog.selectedFile = SaveLocation.startingFile(suggestedFile)
        dialog.currentFolder = SaveLocation.folderOf(dialog.selectedFile)
        SystemDialogs.open(dialog)
    }

    visible: false

    FileDialog {
        id: dialog
        title: saver.title
        fileMode: FileDialog.SaveFile
        acceptLabel: "Save"
        // Asked below, the same way whichever dialog answered.
        options: FileDialog.DontConfirmOverwrite
        nameFilters: saver.nameFilters
        defaultSuffix: saver.defaultSuffix
        onAccepted: {
            const file = SaveLocation.chosenFile(selectedFile, saver.defaultSuffix)
            if (SaveLocation.exists(file)) {
                replaceQuestion.file = file
                replaceQuestion.active = true
            } else {
                saver.chosen(file)
            }
        }
    }

    Loader {
        id: replaceQuestion
        property url file
        active: false
        sourceComponent: ReplaceFilesDialog {
            paths: [SaveLocation.localPath(replaceQuestion.file)]
            onConfirmed: {
                const file = replaceQuestion.file
                close()
                saver.chosen(file)
            }
            onClosed: replaceQuestion.active = false
            Component.onCompleted: open()
        }
    }
}
