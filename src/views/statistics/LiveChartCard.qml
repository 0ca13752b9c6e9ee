import QtQuick
import Ovri

// The live chart card: the title, the live rates, and the tokens-per-minute readings of the last 30 seconds.
StatisticsCard {
    id: card

    required property StatisticsLiveFeed feed

    objectName: "liveChartCard"
    spacing: 10

    Item {
        width: parent.width
        implicitHeight: liveLine.implicitHeight

        SpacedCapsLabel {
            anchors.verticalCenter: parent.verticalCenter
            text: "LIVE MOVING CHART (TPM)"
            spacing: 0.5
            color: Theme.colors.textSecondary
        }
        OvriText {
            id: liveLine
            objectName: "liveLine"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: "RPM: " + card.feed.liveRPM + " · TPM: " + card.feed.liveTPM
                  + " · tok/s: " + card.feed.wholeTokensPerSecond
            font: AppFont.mono(11)
            color: Theme.colors.textSecondary
        }
    }

    StatisticsChart {
        objectName: "tpmChart"
        width: parent.width
        height: 110
        kind: StatisticsChart.Kind.TokensPerMinute
        values: StatisticsTracker.tpmHistory
        lineColor: Theme.accentColor
        backgroundColor: Theme.colors.backgroundChart
        gridColor: Theme.colors.borderSubtle
        labelColor: Theme.colors.textTertiary
    }
}
