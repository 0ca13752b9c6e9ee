import QtQuick
import Ovri

// The clickable head of a plugin row: badge, name and summary, the connection status and a chevron that
// turns while the row is open. The whole rectangle, margins included, is the target; it tints under the
// pointer.
PressableButton {
    id: header

    required property var service
    required property bool isExpanded

    objectName: "pluginRowHeader_" + service.serverId
    pressFeedback: false
    focusRingRadius: 0
    leftPadding: 16
    rightPadding: 16
    topPadding: 14
    bottomPadding: 14
    text: service.displayName
    Accessible.description: service.summary

    background: Rectangle {
        color: header.hovered ? Theme.colors.backgroundHover : "transparent"
    }

    contentItem: Row {
        spacing: 12

        PluginBadge {
            anchors.verticalCenter: parent.verticalCenter
            logoName: header.service.logoName
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            // A row shows no status tag while disconnected, and the row leaves out its gap as well.
            width: parent.width - 36 - chevron.width - 2 * parent.spacing - 12
                   - (status.width > 0 ? status.width + parent.spacing : 0)
            spacing: 2

            OvriText {
                width: parent.width
                text: header.service.displayName
                font: AppFont.mono(14, Font.DemiBold)
            }

            OvriText {
                width: parent.width
                text: header.service.summary
                font: AppFont.sans(12)
                color: Theme.colors.textSecondary
            }
        }

        PluginStatusTag {
            id: status
            anchors.verticalCenter: parent.verticalCenter
            connectionState: header.service.connectionState
            hasNoTools: header.service.hasNoTools
        }

        SymbolIcon {
            id: chevron
            objectName: "pluginRowChevron"
            anchors.verticalCenter: parent.verticalCenter
            symbol: "chevron.down"
            size: 11
            color: Theme.colors.textTertiary
            rotation: header.isExpanded ? 180 : 0
        }
    }
}
