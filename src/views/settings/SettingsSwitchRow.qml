import QtQuick
import Ovri

// A row of a settings card: an optional icon, a title over a detail line, and an on/off switch at the
// right edge. The switch shows `checked` and reports a click through `toggled`; the page writes the store.
Item {
    id: row

    required property string title
    property string detail
    property string icon
    property bool checked
    property bool switchEnabled: true
    property font titleFont: AppFont.mono(13, Font.DemiBold)
    property color titleColor: Theme.colors.textPrimary
    property font detailFont: AppFont.sans(11)
    property color detailColor: Theme.colors.textTertiary
    property real horizontalInset: 16
    property real verticalInset: 16
    property real textSpacing: 3
    // Icon rows align their content to the top; plain rows centre it.
    readonly property bool topAligned: icon !== ""
    signal toggled(bool checked)

    implicitHeight: Math.max(texts.implicitHeight, toggle.implicitHeight) + 2 * verticalInset

    SymbolIcon {
        id: symbol
        x: row.horizontalInset
        y: row.verticalInset + 2
        visible: row.icon !== ""
        symbol: row.icon !== "" ? row.icon : "xmark"
        size: 14
        color: Theme.colors.textSecondary
    }

    Column {
        id: texts
        x: row.horizontalInset + (symbol.visible ? 18 + 12 : 0)
        y: row.topAligned ? row.verticalInset : (row.height - height) / 2
        width: toggle.x - x - 14
        spacing: row.textSpacing

        OvriText {
            width: parent.width
            text: row.title
            font: row.titleFont
            color: row.titleColor
        }

        OvriText {
            width: parent.width
            visible: row.detail !== ""
            text: row.detail
            font: row.detailFont
            color: row.detailColor
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }
    }

    OvriSwitch {
        id: toggle
        objectName: row.objectName + "Switch"
        x: row.width - row.horizontalInset - width
        y: row.topAligned ? row.verticalInset : (row.height - height) / 2
        checked: row.checked
        enabled: row.switchEnabled
        Accessible.name: row.title
        onToggled: {
            row.toggled(checked)
            checked = Qt.binding(() => row.checked)
        }
    }
}
