import QtQuick
import QtQuick.Controls.Basic as Basic
import Ovri

// The projects page: a header with "New project", then the projects as a grid of folder cards, newest
// first, with as many columns of 180 to 220 points as the width allows; the empty state while there is
// none. It changes nothing itself: opening, creating, renaming and deleting go to the window.
Rectangle {
    id: page

    property var viewModel: ChatViewModel

    signal openProjectRequested(string projectId)
    signal newProjectRequested()
    signal renameRequested(string projectId, string name)
    signal deleteRequested(string projectId, string name)

    color: Theme.colors.backgroundPrimary

    ProjectCardsModel {
        id: cards
        viewModel: page.viewModel
    }

    ProjectGridLayout {
        id: layout
        availableWidth: page.width - 40
    }

    Item {
        id: header
        width: parent.width
        height: 50

        OvriText {
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            text: "Projects"
            font: AppFont.system(15, Font.DemiBold)
            Accessible.role: Accessible.Heading
        }

        NewProjectButton {
            objectName: "headerNewProjectButton"
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            onClicked: page.newProjectRequested()
        }
    }

    SeparatorLine {
        id: divider
        anchors.top: header.bottom
        width: parent.width
    }

    ProjectsEmptyState {
        objectName: "projectsEmptyState"
        anchors.top: divider.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: grid.count === 0
        onNewProjectRequested: page.newProjectRequested()
    }

    GridView {
        id: grid
        objectName: "projectGrid"
        anchors.top: divider.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: layout.contentWidth + layout.spacing
        topMargin: 20
        bottomMargin: 20
        visible: count > 0
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        cellWidth: layout.columnWidth + layout.spacing
        cellHeight: cardHeight + layout.spacing
        model: cards

        // Padding, symbol, name and count with their gaps: every card is as tall as one line of each.
        readonly property real cardHeight: 14 + 22 + 10 + nameMetrics.height + 10 + countMetrics.height + 14

        FontMetrics {
            id: nameMetrics
            font: AppFont.system(14, Font.DemiBold)
        }

        FontMetrics {
            id: countMetrics
            font: AppFont.system(12)
        }

        delegate: Item {
            id: cell

            required property var model

            width: grid.cellWidth
            height: grid.cellHeight

            ProjectFolderCard {
                objectName: "projectCard"
                width: layout.columnWidth
                height: grid.cardHeight
                name: cell.model.name
                chatCountText: cell.model.chatCountText
                onClicked: page.openProjectRequested(cell.model.id)
                onRenameRequested: page.renameRequested(cell.model.id, cell.model.name)
                onDeleteRequested: page.deleteRequested(cell.model.id, cell.model.name)
            }
        }

        Basic.ScrollBar.vertical: Basic.ScrollBar {}
    }
}
