import QtQuick
import Ovri

// One remembered fact as stored, and its "xmark" remove button.
Item {
    id: row

    required property string factId
    required property string text
    signal removeRequested()

    implicitHeight: Math.max(label.implicitHeight, 14) + 20

    OvriText {
        id: label
        x: 16
        y: 10
        width: row.width - 32 - 10 - removeButton.width
        text: row.text
        font: AppFont.sans(13)
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }

    PressableButton {
        id: removeButton
        objectName: "removeFactButton"
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: 10
        implicitWidth: 14
        implicitHeight: 14
        text: "Remove " + row.text
        contentItem: Item {
            SymbolIcon {
                anchors.centerIn: parent
                symbol: "xmark"
                size: 10
                color: Theme.colors.textTertiary
            }
        }
        onClicked: row.removeRequested()
    }
}
