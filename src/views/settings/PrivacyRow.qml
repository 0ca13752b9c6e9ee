import QtQuick
import Ovri

// What happens to one kind of data: an icon, a title and its explanation.
Item {
    id: row

    required property string icon
    required property string title
    required property string detail

    implicitHeight: texts.implicitHeight

    SymbolIcon {
        x: 2
        symbol: row.icon
        size: 14
        color: Theme.colors.textSecondary
    }

    Column {
        id: texts
        x: 30
        width: row.width - 30
        spacing: 3

        OvriText {
            text: row.title
            font: AppFont.mono(13, Font.DemiBold)
        }

        OvriText {
            width: parent.width
            text: row.detail
            font: AppFont.sans(12)
            color: Theme.colors.textSecondary
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }
    }
}
