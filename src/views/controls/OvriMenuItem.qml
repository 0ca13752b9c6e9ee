import QtQuick
import QtQuick.Templates as T
import Ovri

// One entry of an OvriMenu: an optional symbol and the text in mono 13, `textPrimary`, or `destructive`
// for entries that delete; the entry under the pointer or keyboard is filled `backgroundHover`. Return and
// Enter choose it, as Space does.
T.MenuItem {
    id: item

    property bool destructive: false
    property string symbol

    readonly property color foreground: destructive ? Theme.colors.destructive : Theme.colors.textPrimary

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 26
    leftPadding: 8
    rightPadding: 12
    hoverEnabled: true
    opacity: enabled ? 1 : 0.4
    font: AppFont.mono(13)
    Accessible.name: text
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Row {
        spacing: 8

        SymbolIcon {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            symbol: item.symbol
            size: 13
            color: item.foreground
            visible: item.symbol !== ""
        }

        OvriText {
            objectName: "menuItemLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: item.text
            font: item.font
            color: item.foreground
        }
    }

    background: Rectangle {
        radius: 5
        color: item.highlighted ? Theme.colors.backgroundHover : "transparent"
    }
}
