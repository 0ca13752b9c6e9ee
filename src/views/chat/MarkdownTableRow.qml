import QtQuick
import Ovri

// A pipe table on a rounded panel: its whole grid is one selectable text, which the block model has
// already built with the header, the dividers and every row padded or cut to the header count.
Item {
    id: row

    required property string richText

    objectName: "markdownTable"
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

    MarkdownText {
        id: grid
        objectName: "tableText"
        y: 8
        width: row.width
        html: row.richText
        font: AppFont.sans(MarkdownTextSizes.tableCell)
        color: Theme.colors.textSecondary
    }
}
