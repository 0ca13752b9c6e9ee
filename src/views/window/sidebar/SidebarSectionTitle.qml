import QtQuick
import Ovri

// The title line of a sidebar section ("Pinned", "Projects", a date of the history): mono semibold 12 in
// `textTertiary`, with the section's control at the right end: "+" for a new project, or "…" with
// "Delete All" on the first title of the history.
Item {
    id: line

    property string title
    property string trailing // "", "newProject" or "deleteAll"
    property bool spacedFromAbove: false

    signal newProjectRequested()
    signal deleteAllRequested()

    implicitHeight: (spacedFromAbove ? 16 : 12) + 20 + 4

    OvriText {
        x: 10
        anchors.verticalCenter: control.verticalCenter
        width: parent.width - 20 - (control.visible ? control.width + 4 : 0)
        text: line.title
        font: AppFont.mono(12, Font.DemiBold)
        color: Theme.colors.textTertiary
        Accessible.role: Accessible.Heading
    }

    PressableButton {
        id: control
        objectName: line.trailing === "newProject" ? "newProjectButton" : "historyMenuButton"
        x: parent.width - 10 - width
        y: line.spacedFromAbove ? 16 : 12
        width: 20
        height: 20
        visible: line.trailing !== ""
        toolTip: line.trailing === "newProject" ? "New project" : ""
        Accessible.name: line.trailing === "newProject" ? "New project" : "More"

        contentItem: Item {
            SymbolIcon {
                anchors.centerIn: parent
                symbol: line.trailing === "newProject" ? "plus" : "ellipsis"
                size: 12
                color: Theme.colors.textTertiary
            }
        }

        onClicked: {
            if (line.trailing === "newProject")
                line.newProjectRequested()
            else
                historyMenu.popup(control, 0, control.height)
        }
    }

    OvriMenu {
        id: historyMenu

        OvriMenuItem {
            objectName: "deleteAllMenuItem"
            text: "Delete All"
            symbol: "trash"
            destructive: true
            onTriggered: line.deleteAllRequested()
        }
    }
}
