import QtQuick
import Ovri

// The Cost tab: the same date range, then what the output of that range would have cost.
Column {
    id: costTab

    required property StatisticsDateRange range

    spacing: 14

    CostFigures {
        id: cost
        range: costTab.range
        chat: ChatViewModel
    }

    DateRangeCard { width: parent.width; range: costTab.range }
    CostOverviewCard { width: parent.width; figures: cost }
    CostByModelCard { width: parent.width; figures: cost }
    CostByDayCard { width: parent.width; figures: cost }
}
