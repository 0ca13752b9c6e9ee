import QtQuick
import Ovri

// One local runner in the list: its tinted disc, its title and, while it runs, the green "Running" dot.
ListRow {
    id: row

    required property string selectionId
    required property string title
    required property string symbolName
    required property color tint
    required property bool isInstalled
    required property bool isActive

    objectName: "settingsRow_" + selectionId
    variant: ListRow.Variant.Settings
    implicitHeight: 38
    text: title

    contentItem: Item {
        Rectangle {
            id: disc
            width: 24
            height: 24
            radius: 12
            anchors.verticalCenter: parent.verticalCenter
            opacity: row.isInstalled ? 1 : 0.45
            color: Qt.rgba(row.tint.r, row.tint.g, row.tint.b, 0.16)
            border.width: 1
            border.color: Theme.colors.borderSubtle

            SymbolIcon {
                anchors.centerIn: parent
                symbol: row.symbolName
                size: 10
                color: row.tint
            }
        }

        OvriText {
            anchors.left: disc.right
            anchors.leftMargin: 10
            anchors.right: dot.visible ? dot.left : parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: row.title
            font: AppFont.mono(13, row.isSelected ? Font.DemiBold : Font.Normal)
            color: !row.isInstalled ? Theme.colors.textTertiary
                 : row.isSelected ? Theme.colors.textPrimary
                 : Qt.rgba(Theme.colors.textPrimary.r, Theme.colors.textPrimary.g, Theme.colors.textPrimary.b, 0.8)
        }

        StatusDot {
            id: dot
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: row.isActive
            toolTip: "Running"
        }
    }
}
