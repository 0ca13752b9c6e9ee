import QtQuick
import Ovri

// One project's page with its chats.
ProjectDetailScreen {
    implicitHeight: 360
    projectId: "0C3E5D2A-7B14-4F6E-9A21-5D8C3B7E1F40"
    projectName: "Research notes"
}
