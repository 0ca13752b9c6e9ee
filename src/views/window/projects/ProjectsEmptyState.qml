import QtQuick
import Ovri

// What the projects page shows while there is no project: a folder on a disc, the title, one line about
// projects and a "New project" button, a third of the way down the free height.
Item {
    id: state

    signal newProjectRequested()

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.max(0, (state.height - height) / 3)
        spacing: 16

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 72
            height: 72
            radius: 36
            color: Theme.colors.backgroundSubtle

            SymbolIcon {
                anchors.centerIn: parent
                symbol: "folder"
                size: 28
                color: Theme.colors.textSecondary
            }
        }

        OvriText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Projects"
            font: AppFont.system(22, Font.DemiBold)
        }

        OvriText {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(340, implicitWidth)
            text: "Group related chats into a folder."
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: AppFont.system(14)
            color: Theme.colors.textSecondary
        }

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: emptyButton.implicitWidth
            height: emptyButton.implicitHeight + 4

            NewProjectButton {
                id: emptyButton
                objectName: "emptyStateNewProjectButton"
                y: 4
                prominent: true
                onClicked: state.newProjectRequested()
            }
        }
    }
}
