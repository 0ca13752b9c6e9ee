import QtQuick
import Ovri

// Prompts per day over the selected range.
StatisticsCard {
    id: card

    required property UsageHistoryFigures figures

    objectName: "usagePatternCard"

    Row {
        spacing: 10

        Rectangle {
            width: 32
            height: 32
            radius: 8
            color: Theme.colors.backgroundSubtle

            SymbolIcon {
                anchors.centerIn: parent
                symbol: "clock"
                size: 14
                color: Theme.colors.textSecondary
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            OvriText {
                text: "Usage pattern"
                font: AppFont.mono(14, Font.DemiBold)
            }
            OvriText {
                text: "Prompts over the selected range, by model"
                font: AppFont.sans(12)
                color: Theme.colors.textSecondary
            }
        }
    }

    StatisticsChart {
        objectName: "promptsChart"
        width: parent.width
        height: 140
        kind: StatisticsChart.Kind.PromptsPerDay
        days: card.figures.promptDays
        lineColor: Theme.accentColor
        backgroundColor: Theme.colors.backgroundChart
        gridColor: Theme.colors.borderSubtle
        labelColor: Theme.colors.textTertiary
    }
}
