import QtQuick
import QtQuick.Layouts
import Ovri

// Tells why a file or folder dialog did not open (`SystemDialogs.problem`); it is shown over the window
// until OK, the backdrop or Escape dismisses it. What the user was doing stays as it was.
Loader {
    active: SystemDialogs.problem !== ""

    sourceComponent: DialogCard {
        id: dialog

        objectName: "unopenedDialogNotice"
        visible: true
        onClosed: SystemDialogs.dismissProblem()

        ColumnLayout {
            width: parent.width
            spacing: 14
            Accessible.role: Accessible.Dialog
            Accessible.name: title.text

            OvriText {
                id: title
                text: "The dialog could not open"
                font: AppFont.mono(18, Font.DemiBold)
            }

            OvriText {
                objectName: "unopenedDialogReason"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                text: SystemDialogs.problem
                font: AppFont.sans(14)
                color: Theme.colors.textSecondary
            }

            DialogButton {
                Layout.alignment: Qt.AlignRight
                objectName: "unopenedDialogOkButton"
                text: "OK"
                style: "primary"
                onClicked: dialog.close()
            }
        }
    }
}
