import QtQuick
import Ovri

// A label over a one-line value, with a button that copies the value and shows a checkmark while its
// feedback lasts. A masked row shows `displayedValue` in place of the value, not selectable.
Item {
    id: row

    required property string label
    required property string value
    property string displayedValue: value
    property bool masked: false
    property bool copied: false
    signal copyRequested()

    implicitHeight: texts.implicitHeight + 24

    Column {
        id: texts
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: copyButton.x - x - 12
        spacing: 3

        OvriText {
            text: row.label
            font: AppFont.mono(13, Font.DemiBold)
        }
        SelectableText {
            objectName: "copyableValue"
            width: parent.width
            visible: !row.masked
            wrapMode: TextEdit.NoWrap
            text: row.value
            font: AppFont.mono(12)
            color: Theme.colors.textSecondary
        }
        OvriText {
            objectName: "maskedValue"
            width: parent.width
            visible: row.masked
            text: row.displayedValue
            font: AppFont.mono(12)
            color: Theme.colors.textSecondary
            elide: Text.ElideMiddle
        }
    }

    PressableButton {
        id: copyButton
        objectName: row.objectName + "Copy"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 24
        implicitHeight: 24
        focusRingRadius: 6
        Accessible.name: "Copy " + row.label
        onClicked: row.copyRequested()

        contentItem: Item {
            SymbolIcon {
                anchors.centerIn: parent
                symbol: row.copied ? "checkmark" : "doc.on.doc"
                size: 12
                color: Theme.colors.textSecondary
            }
        }
    }
}
