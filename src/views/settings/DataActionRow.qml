import QtQuick
import Ovri

// One data action: an icon, a title over its explanation, and the outlined button that starts it.
Item {
    id: row

    required property string icon
    required property string title
    required property string detail
    required property string buttonTitle
    property bool destructive: false
    property bool busy: false
    signal activated()

    implicitHeight: Math.max(texts.implicitHeight + 2, button.height) + 24

    SymbolIcon {
        x: 18
        y: 14
        symbol: row.icon
        size: 14
        color: row.destructive ? Theme.colors.destructive : Theme.colors.textSecondary
    }

    Column {
        id: texts
        x: 46
        y: 12
        width: button.x - 12 - x
        spacing: 3

        OvriText {
            text: row.title
            font: AppFont.mono(13, Font.DemiBold)
        }

        OvriText {
            width: parent.width
            text: row.detail
            font: AppFont.sans(12)
            color: Theme.colors.textSecondary
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }
    }

    OutlinedButton {
        id: button
        objectName: row.objectName + "Button"
        x: row.width - 16 - width
        y: 12
        text: row.buttonTitle
        destructive: row.destructive
        labelFont: AppFont.mono(12, Font.Medium)
        horizontalPadding: 12
        verticalPadding: 6
        busy: row.busy
        enabled: !row.busy
        onClicked: row.activated()
    }
}
