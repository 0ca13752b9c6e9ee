import QtQuick
import Ovri

// A card of the computer-control page: its header over rows with thin dividers between them. `rows` holds
// each row's icon, optional title and detail.
HardwareCard {
    id: card

    required property var rows
    property real iconSize: 14
    property color iconColor: Theme.colors.textSecondary
    property font detailFont: AppFont.sans(11)
    property color detailColor: Theme.colors.textTertiary

    Repeater {
        model: card.rows

        delegate: Column {
            id: entry

            required property var modelData
            required property int index

            x: 16
            width: card.width - 32

            SeparatorLine {
                width: parent.width
                visible: entry.index > 0
            }

            Item {
                width: parent.width
                height: featureRow.implicitHeight + 20

                ComputerFeatureRow {
                    id: featureRow
                    y: 10
                    width: parent.width
                    icon: entry.modelData.icon
                    title: entry.modelData.title ?? ""
                    detail: entry.modelData.detail
                    iconSize: card.iconSize
                    iconColor: card.iconColor
                    detailFont: card.detailFont
                    detailColor: card.detailColor
                }
            }
        }
    }

    Item { width: 1; height: 4 }
}
