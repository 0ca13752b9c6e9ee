import QtQuick
import Ovri

// The Usage tab: the overlay switch, the live cards, then the history of the selected range.
Column {
    id: usageTab

    required property StatisticsLiveFeed feed
    required property StatisticsDateRange range

    spacing: 14

    UsageHistoryFigures {
        id: history
        range: usageTab.range
    }

    OvriText {
        objectName: "statisticsStoredDataNotice"
        visible: text !== ""
        width: parent.width
        text: StatisticsTracker.storedDataNotice
        font: AppFont.sans(12)
        color: Theme.colors.destructive
        wrapMode: Text.Wrap
    }
    NerdToggleRow {}
    LiveChartCard { width: parent.width; feed: usageTab.feed }
    LivePanels { width: parent.width; feed: usageTab.feed }
    OvriText {
        width: parent.width
        text: "Token values are estimated in real time using a standard ~4 chars/token approximation."
        font: AppFont.sans(11)
        color: Theme.colors.textTertiary
    }
    DateRangeCard { width: parent.width; range: usageTab.range }
    UsagePatternCard { width: parent.width; figures: history }
    Row {
        width: parent.width
        spacing: 12

        SummaryTile {
            objectName: "totalChatsTile"
            width: (parent.width - 12) / 2
            title: "Total Chats"
            value: StatisticsTracker.totalChats
        }
        SummaryTile {
            objectName: "totalPromptsTile"
            width: (parent.width - 12) / 2
            title: "Total Prompts"
            value: history.totalPrompts
        }
    }
    PromptsByModelCard { width: parent.width; figures: history }
    MostActiveDayCard { width: parent.width; figures: history }
}
