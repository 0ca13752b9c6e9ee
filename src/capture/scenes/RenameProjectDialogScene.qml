import QtQuick
import Ovri

DialogBackdrop {
    RenameProjectDialog {
        visible: true
        projectName: "Garden planner"
    }
}
