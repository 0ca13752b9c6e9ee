import QtQuick
import QtQuick.Layouts
import Ovri

// One item of a table's grid: a cell, or a divider across all columns.
Item {
    id: item

    required property var modelData
    required property int columnCount
    readonly property bool divider: modelData.divider

    objectName: divider ? "tableDivider" : (modelData.header ? "tableHeaderCell" : "tableCell")
    Layout.columnSpan: divider ? Math.max(columnCount, 1) : 1
    Layout.fillWidth: true
    Layout.preferredWidth: divider ? 0 : cell.implicitWidth
    implicitHeight: divider ? 1 : cell.implicitHeight

    Rectangle {
        visible: item.divider
        anchors.fill: parent
        color: item.modelData.strong ? Theme.colors.borderMedium : Theme.colors.borderSubtle
    }

    MarkdownText {
        id: cell
        objectName: "cellText"
        visible: !item.divider
        width: item.width
        html: item.divider ? "" : item.modelData.html
        horizontalAlignment: item.divider ? Text.AlignLeft : item.modelData.alignment
        font: AppFont.sans(MarkdownTextSizes.tableCell, !item.divider && item.modelData.header ? Font.DemiBold : Font.Normal)
        color: !item.divider && item.modelData.header ? Theme.colors.textPrimary : Theme.colors.textSecondary
        leftPadding: 12
        rightPadding: 12
        topPadding: 8
        bottomPadding: 8
    }
}
