import QtQuick
import Ovri

// The server's on/off switch with its status line.
SettingsCard {
    id: card

    required property LocalAPIServerSettingsModel server

    SettingsSwitchRow {
        objectName: "localServer"
        width: parent.width
        icon: "server.rack"
        title: "Run local server"
        detail: card.server.statusText
        detailFont: AppFont.sans(12)
        detailColor: card.server.statusIsHealthy ? Theme.colors.textSecondary : Theme.colors.destructive
        horizontalInset: 18
        verticalInset: 18
        checked: card.server.isEnabled
        onToggled: (on) => card.server.isEnabled = on
    }
}
