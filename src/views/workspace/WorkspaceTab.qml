import QtQuick
import Ovri

// One tab of the strip: the file's symbol and name, a pulsing dot while it is written. The selected tab takes
// the viewer's colour and a bar along its top edge.
PressableButton {
    id: tab

    required property string name
    required property string path
    required property string symbol
    required property bool isSelected
    required property bool isStreaming

    objectName: "tab:" + path
    text: name
    pressFeedback: false
    focusRingRadius: 0
    height: 30
    leftPadding: 11
    rightPadding: 11

    background: Rectangle {
        color: tab.isSelected ? Theme.colors.backgroundCode : "transparent"

        Rectangle {
            width: parent.width
            height: 2
            color: Theme.colors.textPrimary
            opacity: tab.isSelected ? 0.55 : 0
        }
    }

    contentItem: Row {
        spacing: 5

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: tab.symbol
            size: 9
            color: Theme.colors.textTertiary
        }

        OvriText {
            anchors.verticalCenter: parent.verticalCenter
            text: tab.name
            font: AppFont.system(11.5)
            color: tab.isSelected ? Theme.colors.textPrimary : Theme.colors.textSecondary
        }

        StreamingDot {
            anchors.verticalCenter: parent.verticalCenter
            visible: tab.isStreaming
        }
    }
}
