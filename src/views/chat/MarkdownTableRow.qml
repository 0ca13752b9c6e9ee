import QtQuick
import QtQuick.Layouts
import Ovri

// A pipe table: header cells, a strong divider, then the rows with subtle dividers between them, on a
// rounded panel. The block model has already padded or cut every row to the header count.
Item {
    id: row

    required property int columnCount
    required property var tableCells

    objectName: "markdownTable"
    width: parent ? parent.width : 0
    implicitHeight: grid.implicitHeight + 16

    Rectangle {
        y: 8
        width: row.width
        height: grid.height
        radius: 10
        color: Theme.colors.backgroundSubtle
        border.width: 1
        border.color: Theme.colors.borderSubtle
    }

    GridLayout {
        id: grid
        y: 8
        width: row.width
        columns: Math.max(row.columnCount, 1)
        rowSpacing: 0
        columnSpacing: 0

        Repeater {
            model: row.tableCells
            delegate: MarkdownTableCell {
                columnCount: row.columnCount
            }
        }
    }
}
