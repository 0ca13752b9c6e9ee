import QtQuick
import Ovri

// A navigation row of the sidebar: symbol, title and, when it has one, the hint of its shortcut. With a
// `shortcut` key, Ctrl and that key click the row, but only while the row is shown.
ListRow {
    id: row

    property string title
    property string trailing
    property string shortcut

    text: title
    Accessible.name: title

    Shortcut {
        sequence: "Ctrl+" + row.shortcut
        enabled: row.shortcut !== "" && row.visible && row.enabled
        onActivated: row.clicked()
    }

    contentItem: Item {
        implicitHeight: 18

        SymbolIcon {
            id: symbol
            width: 20
            anchors.verticalCenter: parent.verticalCenter
            symbol: row.symbol
            size: 15
            color: Qt.rgba(Theme.colors.textPrimary.r, Theme.colors.textPrimary.g, Theme.colors.textPrimary.b,
                           0.85 * Theme.colors.textPrimary.a)
        }

        OvriText {
            anchors.left: symbol.right
            anchors.leftMargin: 11
            anchors.right: hint.left
            anchors.rightMargin: hint.visible ? 11 : 0
            anchors.verticalCenter: parent.verticalCenter
            text: row.title
            font: AppFont.mono(14)
        }

        ShortcutHintView {
            id: hint
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            shortcut: row.trailing
            visible: row.trailing !== ""
        }
    }
}
