import QtQuick
import Ovri

// The address clients use, and the port it listens on.
SettingsCard {
    id: card

    required property LocalAPIServerSettingsModel server

    OvriText {
        leftPadding: 16
        topPadding: 16
        bottomPadding: 4
        text: "Connection"
        font: AppFont.mono(14, Font.DemiBold)
    }

    CopyableRow {
        objectName: "baseURLRow"
        width: parent.width
        label: "Base URL"
        value: card.server.baseURL
        copied: card.server.copiedField === "url"
        onCopyRequested: card.server.copy("url")
    }

    SeparatorLine { x: 16; width: parent.width - 32 }

    ServerPortRow { width: parent.width; server: card.server }

    Item { width: 1; height: 6 }
}
