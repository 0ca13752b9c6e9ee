import QtQuick
import Ovri

// One model of a provider page's models card, drawn as a slice of the card: the id (with an eye when the
// model sees images), the nickname line, and the favourite, nickname and remove buttons. Every row but
// the first has a divider inset 16 from the card's leading edge. Fixed height, so a long list builds
// only the rows in view.
Item {
    id: row

    required property int index
    required property string modelId
    required property string secondLine
    required property bool hasNickname
    required property bool isFavorite
    required property bool supportsVision

    signal favoriteClicked(string modelId)
    signal nicknameClicked(string modelId)
    signal removeClicked(string modelId)

    objectName: "modelRow_" + modelId
    implicitHeight: 54

    SettingsCardSlice {
        anchors.fill: parent
    }

    SeparatorLine {
        visible: row.index > 0
        x: 16
        width: parent.width - 17
    }

    Column {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: buttons.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Row {
            width: parent.width
            spacing: 6

            OvriText {
                objectName: "modelIdText"
                width: Math.min(implicitWidth, parent.width - (eye.visible ? eye.width + 6 : 0))
                text: row.modelId
                font: AppFont.mono(13, Font.Medium)
            }

            SymbolIcon {
                id: eye
                anchors.verticalCenter: parent.verticalCenter
                visible: row.supportsVision
                symbol: "eye"
                size: 11
                color: Theme.colors.textTertiary

                HoverHandler { id: eyeHover }
                OvriToolTip {
                    visible: eyeHover.hovered
                    text: "Supports vision"
                }
            }
        }

        OvriText {
            objectName: "secondLineText"
            width: parent.width
            text: row.secondLine
            font: AppFont.mono(11)
            color: row.hasNickname ? Theme.colors.textSecondary : Theme.colors.textTertiary
        }
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        ProviderIconButton {
            objectName: "favoriteButton"
            symbol: row.isFavorite ? "star.fill" : "star"
            iconColor: row.isFavorite ? FixedColors.systemYellow : Theme.colors.textSecondary
            toolTip: row.isFavorite ? "Remove from favorites" : "Add to favorites"
            onClicked: row.favoriteClicked(row.modelId)
        }

        ProviderIconButton {
            objectName: "nicknameButton"
            symbol: "square.and.pencil"
            toolTip: "Edit nickname"
            onClicked: row.nicknameClicked(row.modelId)
        }

        ProviderIconButton {
            objectName: "removeButton"
            symbol: "trash"
            toolTip: "Remove from list"
            onClicked: row.removeClicked(row.modelId)
        }
    }
}
