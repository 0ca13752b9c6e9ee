import QtQuick
import Ovri

// One custom provider in the list: its badge (the connection's own logo or its brand's), its name and,
// while it is switched on, the green "Enabled" dot.
ListRow {
    id: row

    required property string selectionId
    required property string title
    required property bool isEnabled
    required property string brand
    required property string customLogoSource

    objectName: "settingsRow_" + selectionId
    variant: ListRow.Variant.Settings
    implicitHeight: Math.max(38, label.implicitHeight + 14)
    text: title

    contentItem: Item {
        ProviderBadge {
            id: badge
            objectName: "customProviderBadge"
            anchors.verticalCenter: parent.verticalCenter
            size: 24
            brand: row.brand
            customImage: row.customLogoSource
        }

        OvriText {
            id: label
            anchors.left: badge.right
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - badge.width - 10 - (dot.visible ? 17 : 0)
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
