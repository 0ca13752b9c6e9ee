import QtQuick
import Ovri

// The date range of the page: From and To days and three quick buttons. The only card that changes it.
StatisticsCard {
    id: card

    required property StatisticsDateRange range

    objectName: "dateRangeCard"

    OvriText {
        text: "Date Range"
        font: AppFont.mono(13, Font.DemiBold)
    }

    Row {
        spacing: 20

        StatisticsDateField {
            caption: "From:"
            dayText: card.range.fromText
            onDayTyped: text => card.range.setFromText(text)
            onStepped: days => card.range.stepFrom(days)
        }
        StatisticsDateField {
            caption: "To:"
            dayText: card.range.toText
            onDayTyped: text => card.range.setToText(text)
            onStepped: days => card.range.stepTo(days)
        }
    }

    Row {
        spacing: 8

        RangeButton { objectName: "range7Days"; text: "7 Days"; onClicked: card.range.showLastDays(7) }
        RangeButton { objectName: "range30Days"; text: "30 Days"; onClicked: card.range.showLastDays(30) }
        RangeButton { objectName: "rangeToday"; text: "Today"; onClicked: card.range.showToday() }
    }
}
