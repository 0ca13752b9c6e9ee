import QtQuick
import Ovri

// "Could not load models", the error, and "Retry": the whole popover when nothing is listed, or in the
// Tavo group's place when other models still are.
Column {
    id: state

    required property string errorText
    property real topPadding: 0
    property real bottomPadding: 0

    signal retry()

    spacing: 10

    Item { width: 1; height: state.topPadding - state.spacing; visible: state.topPadding > 0 }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Could not load models"
        font: AppFont.mono(13, Font.DemiBold)
        color: Theme.colors.textPrimary
    }
    Text {
        x: 24
        width: parent.width - 48
        text: state.errorText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font: AppFont.mono(12)
        color: Theme.colors.textSecondary
    }
    AccentButton {
        objectName: "retryButton"
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Retry"
        onClicked: state.retry()
    }
    Item { width: 1; height: state.bottomPadding - state.spacing; visible: state.bottomPadding > 0 }
}
