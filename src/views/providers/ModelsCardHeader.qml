import QtQuick
import Ovri

// The top of a provider page's models card: "Models", the page's header buttons at the trailing edge,
// and below them whatever the card shows in place of the list (loading, error or empty).
SettingsCardSlice {
    id: header

    default property alias buttons: buttonRow.data
    property Component body: null

    edge: "top"
    implicitHeight: 16 + buttonRow.height + 12 + (bodyLoader.item ? bodyLoader.height + 6 : 0)

    OvriText {
        x: 16
        y: 16 + (buttonRow.height - height) / 2
        text: "Models"
        font: AppFont.mono(14, Font.DemiBold)
    }

    Row {
        id: buttonRow
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: 16
        height: 28
        spacing: 4
    }

    Loader {
        id: bodyLoader
        x: 16
        y: 16 + buttonRow.height + 12
        width: parent.width - 32
        sourceComponent: header.body
    }
}
