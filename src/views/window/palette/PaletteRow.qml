import QtQuick
import Ovri

// One entry of the search palette: symbol, title and, when there is one, a subtitle below it. Filled
// `backgroundHover` while it has the keyboard highlight or the pointer; hovering does not move the
// highlight.
PressableButton {
    id: row

    property string symbol
    property string title
    property var subtitle
    property bool isSelected: false

    readonly property bool hasSubtitle: subtitle !== undefined && subtitle !== ""

    leftPadding: 16
    rightPadding: 16
    topPadding: 9
    bottomPadding: 9
    focusPolicy: Qt.NoFocus
    text: title
    Accessible.name: title

    background: Rectangle {
        color: row.isSelected || row.hovered ? Theme.colors.backgroundHover : "transparent"
    }

    contentItem: Item {
        implicitHeight: Math.max(symbol.height, texts.implicitHeight)

        SymbolIcon {
            id: symbol
            width: 22
            anchors.verticalCenter: parent.verticalCenter
            symbol: row.symbol
            size: 15
            color: Theme.colors.textSecondary
        }

        Column {
            id: texts
            anchors.left: symbol.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1

            OvriText {
                width: parent.width
                text: row.title
                font: AppFont.mono(14)
                maximumLineCount: 1
            }

            OvriText {
                width: parent.width
                text: row.hasSubtitle ? row.subtitle : ""
                visible: row.hasSubtitle
                font: AppFont.mono(12)
                color: Theme.colors.textTertiary
                maximumLineCount: 1
            }
        }
    }
}
