import QtQuick
import Ovri

// One of the live panels: an upper-case section label, a headline of at most two lines, then its metric
// and badge rows (given as children), 10 apart.
StatisticsCard {
    id: panel

    required property string label
    required property string headline

    spacing: 10

    SpacedCapsLabel {
        text: panel.label
    }
    OvriText {
        objectName: "panelHeadline"
        width: parent.width
        text: panel.headline
        font: AppFont.mono(15, Font.DemiBold)
        wrapMode: Text.Wrap
        maximumLineCount: 2
    }
}
