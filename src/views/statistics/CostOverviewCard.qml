import QtQuick
import Ovri

// Tokens generated, their estimated cost and the number of models, in three equal cells.
StatisticsCard {
    id: card

    required property CostFigures figures
    readonly property real cellWidth: (width - 2 * padding - 2) / 3

    objectName: "costOverviewCard"

    Row {
        width: parent.width
        topPadding: 16
        bottomPadding: 16

        CostStatCell {
            width: card.cellWidth
            label: "Tokens Generated"
            value: card.figures.totalTokens
            symbol: "number"
            tint: Theme.accentColor
        }
        SeparatorLine { vertical: true; height: 50; anchors.verticalCenter: parent.verticalCenter }
        CostStatCell {
            width: card.cellWidth
            label: "Est. Cost"
            value: card.figures.totalCost
            symbol: "dollarsign.circle"
            tint: "#34C759"
        }
        SeparatorLine { vertical: true; height: 50; anchors.verticalCenter: parent.verticalCenter }
        CostStatCell {
            width: card.cellWidth
            label: "Models Used"
            value: card.figures.modelsUsed
            symbol: "cpu"
            tint: Theme.colors.textSecondary
        }
    }
}
