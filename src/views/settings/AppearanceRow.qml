import QtQuick
import Ovri

// A row of the Appearance page: title and description on the left, the given control at the right edge.
Item {
    id: row

    required property string title
    required property string detail
    property real bottomExtra: 0
    default property alias control: controlSlot.data

    implicitHeight: Math.max(texts.implicitHeight, controlSlot.childrenRect.height) + 32 + bottomExtra

    Column {
        id: texts
        x: 20
        y: 16 + (row.height - 32 - row.bottomExtra - height) / 2
        width: controlSlot.x - 16 - x
        spacing: 4

        OvriText {
            width: parent.width
            text: row.title
            font: AppFont.mono(14, Font.DemiBold)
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

    Item {
        id: controlSlot
        width: childrenRect.width
        height: childrenRect.height
        x: row.width - 20 - width
        y: 16 + (row.height - 32 - row.bottomExtra - height) / 2
    }
}
