import QtQuick
import Ovri

// A pipe table on a rounded panel: its whole grid is one selectable text, which the block model has
// already built with the header and every row padded or cut to the header count. The dividers are lines
// over the text at its rows' edges.
Item {
    id: row

    required property string richText

    objectName: "markdownTable"
    implicitHeight: panel.height + 16

    Rectangle {
        id: panel
        objectName: "tablePanel"
        y: 8
        width: row.width
        // A table of only a header has its divider under the text: the panel takes it in, above its outline.
        height: Math.max(grid.height, dividers.positions.length > 0 ? dividers.positions[dividers.positions.length - 1] + 2 : 0)
        radius: 10
        // The faint panel and outline as they show on the transcript, the only background a reply is drawn
        // on, in opaque colours: a translucent fill costs its blending over the whole table in every frame
        // that draws it.
        color: Qt.tint(Theme.colors.backgroundPrimary, Theme.colors.backgroundSubtle)
        border.width: 1
        border.color: Qt.tint(Theme.colors.backgroundPrimary, Theme.colors.borderSubtle)
    }

    SelectableMarkdownText {
        id: grid
        objectName: "tableText"
        y: 8
        width: row.width
        html: row.richText
        font: AppFont.sans(MarkdownTextSizes.tableCell)
        color: Theme.colors.textSecondary
        Accessible.role: Accessible.Table
    }

    MarkdownTableDividers {
        id: dividers
        y: grid.y
        width: row.width
        height: grid.height
        document: grid.textDocument
    }
}
