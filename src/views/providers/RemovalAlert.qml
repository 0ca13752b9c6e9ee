import QtQuick
import QtQuick.Layouts
import Ovri

// Asks before something is removed: the title, the message, Cancel and a destructive action ("Remove"
// unless given). However it is dismissed, the owner hears `dismissed` once, after `confirmed` when the
// action was chosen.
DialogCard {
    id: alert

    property string title
    property string message
    property string actionTitle: "Remove"

    signal confirmed()
    signal dismissed()

    onClosed: dismissed()

    ColumnLayout {
        width: parent.width
        spacing: 14

        OvriText {
            Layout.fillWidth: true
            text: alert.title
            font: AppFont.mono(16, Font.DemiBold)
        }

        OvriText {
            objectName: "alertMessage"
            Layout.fillWidth: true
            text: alert.message
            font: AppFont.sans(13)
            color: Theme.colors.textSecondary
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 6
            spacing: 10

            Item { Layout.fillWidth: true }

            BorderedButton {
                objectName: "cancelButton"
                text: "Cancel"
                onClicked: alert.close()
            }

            BorderedButton {
                objectName: "confirmButton"
                text: alert.actionTitle
                destructive: true
                onClicked: {
                    alert.confirmed()
                    alert.close()
                }
            }
        }
    }
}
