import QtQuick
import Ovri

// One selectable model of the picker: logo tile, name with the vision mark, "PRO" badge, and the
// favourite star, shown while the pointer is over the row or when the model is a favourite. A click on
// the star toggles the favourite and never selects the model.
Item {
    id: row

    required property string modelId
    required property string displayName
    required property string brand
    required property bool supportsVision
    required property bool isPro
    required property bool isFavorite
    required property bool isSelected

    signal selected()
    signal favoriteToggled()

    objectName: "modelRow"
    implicitHeight: 28 + 14

    HoverHandler {
        id: hover
    }

    PressableButton {
        id: select
        objectName: "modelRowButton"
        anchors.fill: parent
        leftPadding: 8
        rightPadding: 8
        focusRingRadius: 10
        focusRingOutset: 0
        Accessible.name: row.displayName
        onClicked: row.selected()

        background: Rectangle {
            radius: 10
            color: row.isSelected ? Theme.colors.backgroundSelected
                 : hover.hovered ? Theme.colors.backgroundHover : "transparent"
        }
        contentItem: Item {
            Rectangle {
                id: tile
                anchors.verticalCenter: parent.verticalCenter
                width: 28
                height: 28
                radius: 8
                color: Theme.colors.backgroundSubtle

                BrandLogoView {
                    anchors.centerIn: parent
                    size: 16
                    brand: row.brand
                }
            }
            Row {
                anchors.left: tile.right
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, select.availableWidth - 28 - 10 - 4 - 24
                                    - (row.supportsVision ? 19 : 0) - (row.isPro ? pro.width + 10 : 0))
                    text: row.displayName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: AppFont.mono(14)
                    color: Theme.colors.textPrimary
                }
                VisionIndicatorIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.supportsVision
                }
            }
            Rectangle {
                id: pro
                objectName: "proBadge"
                visible: row.isPro
                anchors.right: parent.right
                anchors.rightMargin: 24 + 10
                anchors.verticalCenter: parent.verticalCenter
                width: proText.implicitWidth + 12
                height: proText.implicitHeight + 6
                radius: 5
                color: Theme.colors.backgroundSubtle

                Text {
                    id: proText
                    anchors.centerIn: parent
                    text: "PRO"
                    font: AppFont.mono(9, Font.Bold)
                    color: Theme.colors.textSecondary
                }
            }
        }
    }

    PressableButton {
        objectName: "favoriteStarButton"
        visible: hover.hovered || row.isFavorite
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        Accessible.name: row.isFavorite ? "Remove from favorites" : "Add to favorites"
        onClicked: row.favoriteToggled()

        contentItem: Item {
            SymbolIcon {
                anchors.centerIn: parent
                symbol: row.isFavorite ? "star.fill" : "star"
                size: 12
                color: row.isFavorite ? FixedColors.systemYellow : Theme.colors.textTertiary
            }
        }
    }
}
