import QtQuick
import QtQuick.Layouts
import Ovri

// What an empty workspace shows: an invitation to ask the model for something to build.
Item {
    objectName: "workspaceEmptyState"

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 10

        SymbolIcon {
            Layout.alignment: Qt.AlignHCenter
            symbol: "folder.badge.gearshape"
            size: 30
            color: Theme.colors.textTertiary
        }

        OvriText {
            Layout.alignment: Qt.AlignHCenter
            text: "No files yet"
            font: AppFont.system(13, Font.DemiBold)
        }

        OvriText {
            Layout.alignment: Qt.AlignHCenter
            horizontalAlignment: Text.AlignHCenter
            text: "Ask the model to build something — a website,\na script, an app — and its files will appear here."
            font: AppFont.system(12)
            color: Theme.colors.textSecondary
        }
    }
}
