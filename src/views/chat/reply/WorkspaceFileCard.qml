import QtQuick
import Ovri

// A file the model writes, shown as one card naming it with its line count; a click opens it in the code
// workspace, also while it is still being written.
PressableButton {
    id: card

    required property string path
    required property string symbol
    required property string subtitle
    required property bool isStreaming

    objectName: "workspaceFileCard"
    text: path
    toolTip: "Open in workspace"
    pressFeedback: false
    focusRingRadius: 10
    // As wide as its texts need, never wider than 420.
    implicitWidth: Math.min(420, 10 + 30 + 10 + Math.max(pathText.implicitWidth, subtitleText.implicitWidth) + 12 + 12 + 10)
    padding: 10

    background: RoundedPanel {
        color: card.hovered ? Theme.colors.backgroundHover : Theme.colors.backgroundChip
    }

    contentItem: Item {
        implicitHeight: Math.max(30, texts.implicitHeight)

        Rectangle {
            id: iconBox
            anchors.verticalCenter: parent.verticalCenter
            width: 30
            height: 30
            radius: 7
            color: Theme.colors.backgroundChipSecondary
            SymbolIcon {
                anchors.centerIn: parent
                symbol: card.symbol
                size: 14
                color: Theme.colors.textSecondary
            }
        }

        Column {
            id: texts
            anchors.left: iconBox.right
            anchors.leftMargin: 10
            anchors.right: trailing.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            OvriText {
                id: pathText
                width: parent.width
                text: card.path
                font: AppFont.mono(12.5, Font.DemiBold)
            }
            OvriText {
                id: subtitleText
                objectName: "fileCardSubtitle"
                width: parent.width
                text: card.subtitle
                font: AppFont.mono(11)
                color: Theme.colors.textTertiary
            }
        }

        Loader {
            id: trailing
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: card.isStreaming ? spinnerMark : chevronMark
        }
    }

    Component {
        id: spinnerMark
        OvriSpinner { size: 12 }
    }
    Component {
        id: chevronMark
        SymbolIcon { symbol: "chevron.right"; size: 10; color: Theme.colors.textTertiary }
    }
}
