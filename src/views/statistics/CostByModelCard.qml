import QtQuick
import Ovri

// Estimated output cost per model, most tokens first.
StatisticsCard {
    id: card

    required property CostFigures figures

    objectName: "costByModelCard"

    Item {
        width: parent.width
        implicitHeight: header.implicitHeight

        CardHeader {
            id: header
            symbol: "chart.bar.fill"
            title: "Cost by Model"
        }
        OvriText {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: "(estimated output cost)"
            font: AppFont.mono(11)
            color: Theme.colors.textTertiary
        }
    }

    OvriText {
        objectName: "noTokenDataText"
        visible: card.figures.modelRows.length === 0
        width: parent.width
        topPadding: 8
        bottomPadding: 8
        wrapMode: Text.Wrap
        text: "No token data yet — start chatting to see cost estimates here."
        font: AppFont.mono(12)
        color: Theme.colors.textTertiary
    }

    Column {
        visible: card.figures.modelRows.length > 0
        width: parent.width
        spacing: 10

        Repeater {
            model: card.figures.modelRows

            delegate: CostModelRow {
                required property var modelData

                width: parent.width
                entry: modelData
            }
        }
    }

    OvriText {
        width: parent.width
        topPadding: 4
        wrapMode: Text.Wrap
        text: "Costs are approximate. Based on ~$0.005–$0.020 / 1K output tokens by tier."
        font: AppFont.sans(10)
        color: Theme.colors.textTertiary
    }
}
