import QtQuick
import QtQuick.Layouts
import Ovri

// A new chat: the greeting above the composer, at about a third of the height. Nothing else.
Item {
    id: state

    required property QtObject chat

    ColumnLayout {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(768 + 48, parent.width)
        y: Math.max(0, (state.height - height) / 3)
        spacing: 0

        OvriText {
            objectName: "emptyStateGreeting"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 26
            text: "What can I help with?"
            font: AppFont.mono(34, Font.Bold)
        }

        ChatComposer {
            Layout.fillWidth: true
            Layout.maximumWidth: 768
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.alignment: Qt.AlignHCenter
            viewModel: state.chat
        }
    }
}
