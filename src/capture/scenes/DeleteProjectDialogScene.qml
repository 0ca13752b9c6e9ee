import QtQuick
import Ovri

DialogBackdrop {
    DeleteProjectDialog {
        visible: true
        projectName: "Garden planner"
    }
}
