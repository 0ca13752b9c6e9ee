import QtQuick
import QtQuick.Layouts
import Ovri

// One image connection on its page: the format's symbol on a tile, the name over its detail line (format,
// model count, address; cut at the card's end), and the Edit and Remove buttons.
SettingsCard {
    id: card

    required property string connectionId
    required property string displayName
    required property string detail
    required property string symbol

    signal editClicked()
    signal removeClicked()

    objectName: "imageProviderCard_" + connectionId

    RowLayout {
        width: parent.width
        spacing: 12

        Rectangle {
            objectName: "imageProviderSymbolTile"
            Layout.leftMargin: 14
            Layout.topMargin: 14
            Layout.bottomMargin: 14
            implicitWidth: 32
            implicitHeight: 32
            radius: 8
            color: Theme.colors.backgroundSubtle

            SymbolIcon {
                anchors.centerIn: parent
                symbol: card.symbol
                size: 14
                color: Theme.colors.textSecondary
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            spacing: 3

            OvriText {
                objectName: "imageProviderName"
                Layout.fillWidth: true
                text: card.displayName
                font: AppFont.mono(13, Font.DemiBold)
                wrapMode: Text.Wrap
                elide: Text.ElideNone
            }

            OvriText {
                objectName: "imageProviderDetail"
                Layout.fillWidth: true
                text: card.detail
                font: AppFont.mono(11)
                color: Theme.colors.textTertiary
                maximumLineCount: 1
            }
        }

        ProviderIconButton {
            objectName: "editImageProviderButton"
            implicitWidth: 26
            implicitHeight: 26
            symbol: "pencil"
            toolTip: "Edit"
            onClicked: card.editClicked()
        }

        ProviderIconButton {
            objectName: "removeImageProviderButton"
            Layout.rightMargin: 14
            implicitWidth: 26
            implicitHeight: 26
            symbol: "trash"
            toolTip: "Remove"
            onClicked: card.removeClicked()
        }
    }
}
