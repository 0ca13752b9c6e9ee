import QtQuick
import Ovri

// Prompts of the selected range per model, most first.
StatisticsCard {
    id: card

    required property UsageHistoryFigures figures

    objectName: "promptsByModelCard"

    CardHeader {
        symbol: "cpu"
        title: "Prompts by Model"
    }

    Repeater {
        model: card.figures.modelRows

        delegate: Item {
            required property var modelData

            width: parent.width
            implicitHeight: count.implicitHeight

            OvriText {
                width: parent.width - count.width - 12
                text: modelData.name
                font: AppFont.mono(13)
                opacity: 0.8
            }
            OvriText {
                id: count
                anchors.right: parent.right
                text: modelData.count
                font: AppFont.mono(13, Font.DemiBold)
                color: Theme.accentText
            }
        }
    }

    OvriText {
        objectName: "noUsageText"
        visible: card.figures.modelRows.length === 0
        topPadding: 4
        bottomPadding: 4
        text: "No usage data yet"
        font: AppFont.mono(13)
        color: Theme.colors.textTertiary
    }
}
