import QtQuick
import Ovri

// One settings category in the list: icon tile, title and, for a beta category, the BETA badge.
ListRow {
    id: row

    required property string categoryId
    required property string title
    required property string symbolName
    required property bool isBeta

    objectName: "settingsRow_" + categoryId
    variant: ListRow.Variant.Settings
    implicitHeight: topPadding + bottomPadding + contentItem.implicitHeight
    text: title
    Accessible.name: title

    // The title is set like every other row's, whole, centred on the icon tile; a badge that does not fit
    // beside it sits under it, and the row grows to hold it.
    contentItem: Item {
        readonly property real titleX: tile.width + 10
        readonly property bool badgeBelow: badge.visible
                                           && titleX + titleText.implicitWidth + 10 + badge.width > width

        implicitHeight: badgeBelow ? tile.height + 2 + badge.height : tile.height

        Rectangle {
            id: tile
            width: 26
            height: 26
            radius: 6
            color: row.isSelected ? Theme.colors.backgroundSelected : Theme.colors.backgroundSubtle

            SymbolIcon {
                anchors.centerIn: parent
                symbol: row.symbolName
                size: 13
                color: row.isSelected ? Theme.colors.textPrimary : Theme.colors.textSecondary
            }
        }

        OvriText {
            id: titleText
            objectName: "settingsRowTitle"
            x: parent.titleX
            anchors.verticalCenter: tile.verticalCenter
            width: Math.min(implicitWidth, parent.width - x
                            - (badge.visible && !parent.badgeBelow ? badge.width + 10 : 0))
            elide: Text.ElideRight
            text: row.title
            font: AppFont.mono(13, row.isSelected ? Font.DemiBold : Font.Normal)
            color: row.isSelected ? Theme.colors.textPrimary
                                  : Qt.rgba(Theme.colors.textPrimary.r, Theme.colors.textPrimary.g,
                                            Theme.colors.textPrimary.b, 0.8)
        }

        BetaBadge {
            id: badge
            objectName: "betaBadge"
            x: parent.badgeBelow ? parent.titleX : titleText.x + titleText.width + 10
            y: parent.badgeBelow ? tile.height + 2 : (tile.height - height) / 2
            visible: row.isBeta
        }
    }
}
