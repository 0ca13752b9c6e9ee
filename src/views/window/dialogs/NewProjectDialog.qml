import QtQuick
import Ovri

// Takes the name of a new project; any name that is not blank, even one already used.
NameDialog {
    objectName: "newProjectDialog"
    title: "New project"
    confirmTitle: "Create"
    placeholder: "Project name"
}
