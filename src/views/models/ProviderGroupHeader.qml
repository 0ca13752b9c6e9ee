import QtQuick
import Ovri

// The header of one provider group: a collapse button across the width (badge, title, chevron) and the
// settings gear at its right end, which every group has, a turned-off one included.
Item {
    id: header

    required property string title
    required property bool isEnabled
    required property bool isCollapsed
    required property string brand
    required property string customLogoSource

    signal toggleCollapsed()
    signal openSettings()

    objectName: "providerGroupHeader"
    implicitHeight: 22 + 14 + 6

    PressableButton {
        id: collapse
        objectName: "providerGroupCollapseButton"
        x: 8
        y: 14
        width: parent.width - 16
        height: 22
        rightPadding: 30
        text: (header.isCollapsed ? "Show " : "Hide ") + header.title + "'s models"
        toolTip: text
        onClicked: header.toggleCollapsed()

        contentItem: Row {
            spacing: 8

            ProviderBadge {
                anchors.verticalCenter: parent.verticalCenter
                opacity: header.isEnabled ? 1 : 0.45
                size: 22
                brand: header.brand
                customImage: header.customLogoSource
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, collapse.availableWidth - 22 - 9 - 16)
                text: header.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: AppFont.mono(14, Font.DemiBold)
                color: header.isEnabled ? Theme.colors.textPrimary : Theme.colors.textTertiary
            }
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                symbol: "chevron.right"
                size: 9
                color: Theme.colors.textTertiary
                rotation: header.isCollapsed ? 0 : 90
            }
        }
    }

    PressableButton {
        objectName: "providerSettingsButton"
        anchors.right: parent.right
        anchors.rightMargin: 8
        y: 14
        width: 22
        height: 22
        text: header.title + " settings"
        toolTip: text
        onClicked: header.openSettings()

        background: Rectangle {
            radius: 6
            color: Theme.colors.backgroundSubtle
        }
        contentItem: Item {
            SymbolIcon {
                anchors.centerIn: parent
                symbol: "gearshape.fill"
                size: 11
                color: Theme.colors.textSecondary
            }
        }
    }
}
