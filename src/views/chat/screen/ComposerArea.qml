import QtQuick
import QtQuick.Layouts
import Ovri

// Under the transcript: the composer, and the disclaimer under it.
Rectangle {
    id: area

    required property QtObject chat

    color: Theme.colors.backgroundPrimary
    implicitHeight: column.implicitHeight + 4

    ColumnLayout {
        id: column
        anchors {
            left: parent.left
            right: parent.right
            top: parent.top
            topMargin: 4
            leftMargin: 24
            rightMargin: 24
        }
        spacing: 6

        ChatComposer {
            Layout.fillWidth: true
            Layout.maximumWidth: 768
            Layout.alignment: Qt.AlignHCenter
            viewModel: area.chat
        }

        OvriText {
            objectName: "disclaimer"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 8
            text: "Ovri can make mistakes. Check important info."
            font: AppFont.sans(11)
            color: Theme.colors.textTertiary
        }
    }
}
