import QtQuick
import Ovri

// The busiest weekday of the selected range by name, and one bar per weekday, Sunday first.
StatisticsCard {
    id: card

    required property UsageHistoryFigures figures

    objectName: "mostActiveDayCard"
    spacing: 14

    CardHeader {
        symbol: "calendar"
        title: "Most Active Day"
    }

    OvriText {
        objectName: "mostActiveDayName"
        text: card.figures.mostActiveDay
        font: AppFont.mono(22, Font.Bold)
        color: Theme.accentLargeText
    }

    Column {
        width: parent.width
        spacing: 8

        Repeater {
            model: card.figures.weekdayRows

            delegate: WeekdayBarRow {
                required property var modelData

                width: parent.width
                label: modelData.label
                count: modelData.count
                fraction: modelData.fraction
            }
        }
    }
}
