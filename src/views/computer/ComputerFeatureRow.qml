import QtQuick
import Ovri

// One line of the computer-control page's cards: a symbol in a column 22 wide, then an optional title over
// a wrapping text, aligned to the top.
Item {
    id: row

    required property string icon
    property string title
    required property string detail
    property real iconSize: 14
    property color iconColor: Theme.colors.textSecondary
    property font titleFont: AppFont.mono(13, Font.Medium)
    property font detailFont: AppFont.sans(11)
    property color detailColor: Theme.colors.textTertiary

    implicitHeight: Math.max(texts.implicitHeight, symbol.height)

    SymbolIcon {
        id: symbol
        x: (22 - width) / 2
        y: 1
        symbol: row.icon
        size: row.iconSize
        color: row.iconColor
    }

    Column {
        id: texts
        x: 22 + 8
        width: row.width - x
        spacing: 3

        OvriText {
            width: parent.width
            visible: row.title !== ""
            text: row.title
            font: row.titleFont
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }

        OvriText {
            width: parent.width
            text: row.detail
            font: row.detailFont
            color: row.detailColor
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }
    }
}
