import QtQuick
import QtQuick.Layouts
import Ovri

// The card of the chat and project dialogs: a title, the dialog's own content, and Cancel beside the
// confirming button at the trailing edge. Cancel, the backdrop and Escape close it; `confirmed` asks the
// owner to act, and the owner removes the dialog.
DialogCard {
    id: dialog

    // The title it shows, which names the dialog for screen readers.
    property string title
    property string confirmTitle
    property string confirmStyle: "primary"
    property bool confirmEnabled: true
    default property alias content: body.data

    signal confirmed()

    objectName: "dialogCard"

    ColumnLayout {
        width: parent.width
        spacing: 0

        OvriText {
            objectName: "dialogTitle"
            Layout.fillWidth: true
            Layout.bottomMargin: 14
            text: dialog.title
            font: AppFont.mono(18, Font.DemiBold)
        }

        ColumnLayout {
            id: body
            Layout.fillWidth: true
            Layout.bottomMargin: 24
            spacing: 0
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            Item { Layout.fillWidth: true }

            DialogButton {
                objectName: "cancelButton"
                text: "Cancel"
                style: "secondary"
                onClicked: dialog.close()
            }

            DialogButton {
                objectName: "confirmButton"
                text: dialog.confirmTitle
                style: dialog.confirmStyle
                enabled: dialog.confirmEnabled
                opacity: enabled ? 1 : 0.5
                onClicked: dialog.confirmed()
            }
        }
    }
}
