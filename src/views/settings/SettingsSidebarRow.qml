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
    implicitHeight: 40
    text: title
    Accessible.name: title

    contentItem: Row {
        spacing: 10

        Rectangle {
            width: 26
            height: 26
            radius: 6
            anchors.verticalCenter: parent.verticalCenter
            color: row.isSelected ? Theme.colors.backgroundSelected : Theme.colors.backgroundSubtle

            SymbolIcon {
                anchors.centerIn: parent
                symbol: row.symbolName
                size: 13
                color: row.isSelected ? Theme.colors.textPrimary : Theme.colors.textSecondary
            }
        }

        // A title too long for the row beside its badge is set a little smaller (down to 11) before any of
        // it is cut.
        OvriText {
            objectName: "settingsRowTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, row.availableWidth - 36 - (badge.visible ? badge.width + 10 : 0))
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 11
            text: row.title
            font: AppFont.mono(13, row.isSelected ? Font.DemiBold : Font.Normal)
            color: row.isSelected ? Theme.colors.textPrimary
                                  : Qt.rgba(Theme.colors.textPrimary.r, Theme.colors.textPrimary.g,
                                            Theme.colors.textPrimary.b, 0.8)
        }

        BetaBadge {
            id: badge
            objectName: "betaBadge"
            anchors.verticalCenter: parent.verticalCenter
            visible: row.isBeta
        }
    }
}
