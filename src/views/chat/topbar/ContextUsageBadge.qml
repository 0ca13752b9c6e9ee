import QtQuick
import Ovri

// How much of the model's context window the open chat fills, as a percentage in a capsule that turns
// orange and then red near the limit; the rough token figures are in its tooltip. Draws nothing while the
// limit is unknown or the share rounds to 0 %.
Item {
    id: badge

    required property int usedTokens
    required property var limitTokens

    objectName: "contextUsageBadge"
    visible: usage.label.length > 0
    implicitWidth: label.implicitWidth + 18
    implicitHeight: label.implicitHeight + 10
    Accessible.role: Accessible.StaticText
    Accessible.name: usage.label
    Accessible.description: usage.toolTip

    ContextUsage {
        id: usage
        usedTokens: badge.usedTokens
        limitTokens: badge.limitTokens
    }

    Capsule {
        anchors.fill: parent
        color: Qt.rgba(Theme.colors.backgroundChip.r, Theme.colors.backgroundChip.g, Theme.colors.backgroundChip.b,
                       Theme.colors.backgroundChip.a * 0.6)
    }

    OvriText {
        id: label
        objectName: "contextUsageLabel"
        anchors.centerIn: parent
        text: usage.label
        font: AppFont.mono(11, Font.Medium)
        color: usage.tint === ContextUsage.Critical ? Theme.colors.destructive
             : usage.tint === ContextUsage.Warning ? Theme.colors.orangeText
             : Theme.colors.textTertiary
    }

    HoverHandler {
        id: hover
    }

    Loader {
        active: hover.hovered
        sourceComponent: Item {
            OvriToolTip {
                parent: badge
                text: usage.toolTip
                visible: true
            }
        }
    }
}
