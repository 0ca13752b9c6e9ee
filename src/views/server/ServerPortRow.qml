import QtQuick
import Ovri

// The port field: Return applies the typed port; typing alone changes nothing.
Item {
    id: row

    required property LocalAPIServerSettingsModel server

    implicitHeight: Math.max(texts.implicitHeight, fieldBox.height) + 24

    Column {
        id: texts
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: fieldBox.x - x - 12
        spacing: 3

        OvriText {
            text: "Port"
            font: AppFont.mono(13, Font.DemiBold)
        }
        OvriText {
            width: parent.width
            text: PlatformTerms.localized("Defaults to 1234. Change it if something else on this Mac is already using that port.")
            font: AppFont.sans(12)
            color: Theme.colors.textSecondary
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }
    }

    Rectangle {
        id: fieldBox
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 70 + 20
        height: portField.implicitHeight + 12
        radius: 6
        color: Theme.colors.backgroundChip

        OvriTextField {
            id: portField
            objectName: "portField"
            x: 10
            y: 6
            width: 70
            leftPadding: 0
            rightPadding: 0
            topPadding: 0
            bottomPadding: 0
            font: AppFont.mono(13)
            horizontalAlignment: TextInput.AlignRight
            placeholderText: "1234"
            Accessible.name: "Port"
            background: null
            text: row.server.portText
            onTextEdited: row.server.portText = text
            onAccepted: row.server.applyPort()
        }
    }
}
