import QtQuick
import Ovri

// Takes a new name for a project; the name must change (case counts) and not be empty.
NameDialog {
    id: dialog

    property string projectName

    objectName: "renameProjectDialog"
    title: "Rename project"
    confirmTitle: "Rename"
    placeholder: "Project name"
    initialText: projectName
    canSubmit: text => DialogText.canRename(text, dialog.projectName)
}
