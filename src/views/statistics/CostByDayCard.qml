import QtQuick
import Ovri

// Tokens per day over the selected range.
StatisticsCard {
    id: card

    required property CostFigures figures

    objectName: "costByDayCard"

    CardHeader {
        symbol: "calendar"
        title: "Token Usage Over Time"
    }

    StatisticsChart {
        objectName: "tokensChart"
        width: parent.width
        height: 130
        kind: StatisticsChart.Kind.TokensPerDay
        days: card.figures.tokenDays
        lineColor: "#34C759"
        backgroundColor: Theme.colors.backgroundChart
        gridColor: Theme.colors.borderSubtle
        labelColor: Theme.colors.textTertiary
    }
}
