import QtQuick
import Ovri

// The running session, the open chat and the selected model, side by side in equal shares, tops aligned.
Row {
    id: panels

    required property StatisticsLiveFeed feed
    readonly property real panelWidth: (width - 2 * spacing) / 3

    spacing: 12

    StatisticsPanel {
        objectName: "runtimePanel"
        width: panels.panelWidth
        label: "RUNTIME"
        headline: "Session Uptime: " + panels.feed.uptime

        MetricLine { label: "Live RPM"; value: panels.feed.liveRPM }
        MetricLine { label: "Live TPM"; value: panels.feed.liveTPM }
        MetricLine { label: "Tokens/sec"; value: panels.feed.roundedTokensPerSecond }
        BadgeRow {
            width: parent.width
            label: "Online"
            value: StatisticsTracker.isOnline ? "Yes" : "No"
            objectName: "onlineBadge"
            tint: FixedColors.systemGreen
            textColor: Theme.colors.onlineBadgeText
        }
        BadgeRow {
            objectName: "connectionBadge"
            width: parent.width
            label: "Connection"
            value: StatisticsTracker.connectionState
            tint: Theme.colors.textSecondary
        }
        BadgeRow {
            width: parent.width
            label: "Sync"
            value: StatisticsTracker.syncState
            tint: Theme.colors.textSecondary
        }
    }

    StatisticsPanel {
        objectName: "currentChatPanel"
        width: panels.panelWidth
        label: "CURRENT CHAT"
        headline: StatisticsTracker.hasActiveChat ? "Active chat" : "No active chat"

        MetricLine {
            label: "Messages"
            value: StatisticsTracker.currentMessageCount + " (" + StatisticsTracker.currentUserMessageCount
                   + " user / " + StatisticsTracker.currentAIMessageCount + " AI)"
        }
        MetricLine { label: "Characters"; value: StatisticsTracker.currentCharacterCount }
        MetricLine { label: "Approx tokens (chat)"; value: StatisticsTracker.currentApproxTokens }
        MetricLine { label: "Draft length"; value: StatisticsTracker.draftLength }
    }

    StatisticsPanel {
        objectName: "enginePanel"
        width: panels.panelWidth
        label: "ENGINE"
        headline: StatisticsTracker.selectedEngine

        MetricLine { label: "Storage mode"; value: "local" }
        MetricLine { label: "Total chats"; value: StatisticsTracker.totalChats }
        MetricLine { label: "Total characters (all chats)"; value: StatisticsTracker.totalAllCharacters }
        MetricLine { label: "Approx tokens (all chats)"; value: StatisticsTracker.totalAllApproxTokens }
        MetricLine { label: "Session generated tokens"; value: StatisticsTracker.sessionGeneratedTokens }
        MetricLine { objectName: "generatingLine"; label: "Generating"; value: StatisticsTracker.isGenerating ? "Yes" : "No" }
    }
}
