import QtQuick
import Ovri

// The connection status in a plugin row's header: nothing while disconnected, a spinner while connecting,
// a green dot and "Connected", an orange "Connected, no tools", or an orange triangle for an attempt that
// failed or needs a client id.
Item {
    id: tag

    required property string connectionState
    required property bool hasNoTools

    implicitWidth: content.implicitWidth
    implicitHeight: content.implicitHeight

    Loader {
        id: content
        sourceComponent: {
            switch (tag.connectionState) {
            case "connecting": return spinner
            case "connected": return tag.hasNoTools ? connectedWithoutTools : connected
            case "failed":
            case "needsManualClientId": return warning
            default: return null
            }
        }
    }

    Component {
        id: spinner
        OvriSpinner { objectName: "pluginConnecting"; size: 14 }
    }

    Component {
        id: connected
        Row {
            objectName: "pluginConnected"
            spacing: 5

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 7
                height: 7
                radius: 3.5
                color: FixedColors.systemGreen
            }

            OvriText {
                text: "Connected"
                font: AppFont.mono(11, Font.Medium)
                color: Theme.colors.textSecondary
            }
        }
    }

    Component {
        id: connectedWithoutTools
        Row {
            objectName: "pluginConnectedWithoutTools"
            spacing: 5

            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                symbol: "exclamationmark.triangle.fill"
                size: 10
                color: Theme.colors.orangeText
            }

            OvriText {
                objectName: "pluginNoToolsStatus"
                text: "Connected, no tools"
                font: AppFont.mono(11, Font.Medium)
                color: Theme.colors.orangeText
            }
        }
    }

    Component {
        id: warning
        SymbolIcon {
            objectName: "pluginWarning"
            symbol: "exclamationmark.triangle.fill"
            size: 11
            color: FixedColors.systemOrange
            Accessible.role: Accessible.Indicator
            Accessible.name: "Needs attention"
        }
    }
}
