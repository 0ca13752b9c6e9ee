import QtQuick
import Ovri

// The latest requests, newest first.
SettingsCard {
    id: card

    required property LocalAPIServerSettingsModel server

    Column {
        x: 18
        width: parent.width - 36
        topPadding: 18
        bottomPadding: 18
        spacing: 8

        OvriText {
            text: "Recent requests"
            font: AppFont.mono(13, Font.DemiBold)
        }
        OvriText {
            objectName: "noRequestsYet"
            width: parent.width
            visible: card.server.recentRequests.length === 0
            text: "Nothing yet — requests will show up here once a tool connects."
            font: AppFont.sans(12)
            color: Theme.colors.textTertiary
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }
        Column {
            width: parent.width
            spacing: 4

            Repeater {
                objectName: "recentRequestLines"
                model: card.server.recentRequests

                delegate: OvriText {
                    required property string modelData
                    width: parent.width
                    text: modelData
                    font: AppFont.mono(11)
                    color: Theme.colors.textSecondary
                }
            }
        }
    }
}
