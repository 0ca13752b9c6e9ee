import QtQuick
import Ovri

// One custom provider in the list: its name and, while it is switched on, the green "Enabled" dot.
ListRow {
    id: row

    required property string selectionId
    required property string title
    required property bool isEnabled

    objectName: "settingsRow_" + selectionId
    variant: ListRow.Variant.Settings
    implicitHeight: Math.max(38, label.implicitHeight + 14)
    text: title

    contentItem: Item {
        OvriText {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - (dot.visible ? 17 : 0)
            text: row.title
            wrapMode: Text.Wrap
            elide: Text.ElideNone
            font: AppFont.mono(13, row.isSelected ? Font.DemiBold : Font.Normal)
            color: row.isSelected ? Theme.colors.textPrimary
                                  : Qt.rgba(Theme.colors.textPrimary.r, Theme.colors.textPrimary.g,
                                            Theme.colors.textPrimary.b, 0.8)
        }

        StatusDot {
            id: dot
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: row.isEnabled
            toolTip: "Enabled"
        }
    }
}
