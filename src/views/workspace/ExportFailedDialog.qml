import QtQuick
import QtQuick.Layouts
import Ovri

// Tells why an export stopped; the files saved before the failure stay in the folder.
DialogCard {
    id: dialog

    required property string message

    objectName: "exportFailedDialog"

    ColumnLayout {
        width: parent.width
        spacing: 14
        Accessible.role: Accessible.Dialog
        Accessible.name: "Export failed"

        OvriText {
            text: "The project could not be saved"
            font: AppFont.mono(18, Font.DemiBold)
        }

        OvriText {
            objectName: "exportFailure"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            elide: Text.ElideNone
            text: dialog.message
            font: AppFont.sans(14)
            color: Theme.colors.textSecondary
        }

        DialogButton {
            Layout.alignment: Qt.AlignRight
            objectName: "exportFailureOkButton"
            text: "OK"
            style: "primary"
            onClicked: dialog.close()
        }
    }
}
