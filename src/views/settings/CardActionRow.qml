import QtQuick
import Ovri

// A card row padded 18 all round: a title (mono semibold 14) over a line (mono 12, `textSecondary`) and
// the given control at the right edge.
Item {
    id: row

    required property string title
    required property string detail
    property bool topAligned: false
    default property alias control: controlSlot.data

    implicitHeight: Math.max(texts.implicitHeight, controlSlot.height) + 36

    Column {
        id: texts
        x: 18
        y: row.topAligned ? 18 : (row.height - height) / 2
        width: controlSlot.x - 14 - x
        spacing: 4

        OvriText {
            width: parent.width
            text: row.title
            font: AppFont.mono(14, Font.DemiBold)
        }

        OvriText {
            width: parent.width
            text: row.detail
            font: AppFont.mono(12)
            color: Theme.colors.textSecondary
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }
    }

    Item {
        id: controlSlot
        width: childrenRect.width
        height: childrenRect.height
        x: row.width - 18 - width
        y: row.topAligned ? 18 : (row.height - height) / 2
    }
}
