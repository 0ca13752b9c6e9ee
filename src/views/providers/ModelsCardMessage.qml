import QtQuick
import QtQuick.Layouts
import Ovri

// What a models card shows in place of its list: a spinner line while fetching, a failure with Retry,
// or the empty text.
ColumnLayout {
    id: message

    property string mode: "empty" // "fetching", "error" or "empty"
    property string progressText
    property string failureTitle
    property string failureText
    property string emptyText

    signal retryClicked()

    spacing: 8

    Row {
        visible: message.mode === "fetching"
        spacing: 10

        OvriSpinner {
            anchors.verticalCenter: parent.verticalCenter
            size: 14
            running: parent.visible
        }

        OvriText {
            objectName: "modelsProgressText"
            text: message.progressText
            color: Theme.colors.textSecondary
        }
    }

    OvriText {
        objectName: "modelsFailureTitle"
        visible: message.mode === "error"
        text: message.failureTitle
        font: AppFont.mono(13, Font.DemiBold)
    }

    OvriText {
        objectName: "modelsFailureText"
        Layout.fillWidth: true
        visible: message.mode === "error"
        text: message.failureText
        font: AppFont.mono(12)
        color: Theme.colors.textSecondary
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }

    BorderedButton {
        objectName: "retryButton"
        visible: message.mode === "error"
        text: "Retry"
        onClicked: message.retryClicked()
    }

    OvriText {
        objectName: "modelsEmptyText"
        Layout.fillWidth: true
        visible: message.mode === "empty"
        text: message.emptyText
        color: Theme.colors.textSecondary
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }
}
