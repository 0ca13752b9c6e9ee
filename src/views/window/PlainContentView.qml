import QtQuick
import Ovri

// The main window's content until the root view with its sidebar and chat takes its place.
Item {
    Text {
        anchors.centerIn: parent
        text: "Ovri"
        font: AppFont.sans(20, Font.DemiBold)
        color: Theme.colors.textTertiary
    }
}
