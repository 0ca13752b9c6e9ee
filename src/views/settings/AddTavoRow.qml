import QtQuick
import Ovri

// Stands for the Tavo row while no Tavo key is stored: a dashed "+" tile and "Add provider".
PressableButton {
    id: row

    objectName: "addTavoRow"
    text: "Add provider"
    toolTip: "Tavo's free hosted models — add a key to use it"
    pressFeedback: false
    implicitHeight: 40
    leftPadding: 10
    rightPadding: 10
    topPadding: 7
    bottomPadding: 7
    focusRingRadius: 8

    contentItem: Row {
        spacing: 10

        DashedTile {
            anchors.verticalCenter: parent.verticalCenter

            SymbolIcon {
                anchors.centerIn: parent
                symbol: "plus"
                size: 11
                color: Theme.colors.textTertiary
            }
        }

        OvriText {
            anchors.verticalCenter: parent.verticalCenter
            text: row.text
            font: AppFont.mono(13)
            color: Theme.colors.textSecondary
        }
    }
}
