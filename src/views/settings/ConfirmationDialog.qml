import QtQuick
import Ovri

// A confirmation with a title, a message, "Cancel" and one destructive action. Either button closes it.
DialogCard {
    id: dialog

    required property string title
    required property string message
    required property string actionTitle
    signal confirmed()

    contentItem: Column {
        spacing: 8

        OvriText {
            width: dialog.availableWidth
            text: dialog.title
            font: AppFont.mono(15, Font.DemiBold)
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }

        OvriText {
            width: dialog.availableWidth
            text: dialog.message
            font: AppFont.sans(13)
            color: Theme.colors.textSecondary
            wrapMode: Text.Wrap
            elide: Text.ElideNone
            bottomPadding: 12
        }

        Row {
            anchors.right: parent.right
            spacing: 10

            OutlinedButton {
                objectName: "confirmationCancel"
                text: "Cancel"
                onClicked: dialog.close()
            }

            OutlinedButton {
                objectName: "confirmationAction"
                text: dialog.actionTitle
                destructive: true
                onClicked: {
                    dialog.confirmed()
                    dialog.close()
                }
            }
        }
    }
}
