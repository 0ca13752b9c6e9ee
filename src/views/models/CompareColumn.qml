import QtQuick
import QtQuick.Controls.Basic
import Ovri

// One model's column of the comparison: its header, then the reply as it streams (selectable), the error
// of a failed request under whatever text had arrived, or "Waiting for run…".
Item {
    id: column

    required property QtObject slot // a CompareSlot
    required property CompareModelNames names
    required property bool removable
    // The screen gives every column the height of the tallest header, so their replies start level.
    property real headerHeight: header.implicitHeight
    readonly property real headerImplicitHeight: header.implicitHeight

    signal changeModel(string modelId)
    signal remove()

    objectName: "compareColumn"

    CompareColumnHeader {
        id: header
        width: parent.width
        height: column.headerHeight
        slot: column.slot
        names: column.names
        removable: column.removable
        onChangeModel: modelId => column.changeModel(modelId)
        onRemove: column.remove()
    }
    SeparatorLine {
        id: divider
        anchors.top: header.bottom
        width: parent.width
    }

    Flickable {
        id: replyArea
        anchors.top: divider.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: content.height + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Column {
            id: content
            x: 16
            y: 16
            width: replyArea.width - 32
            spacing: 2

            Text {
                objectName: "compareWaiting"
                visible: column.slot.content === "" && !column.slot.isGenerating && !column.slot.isError
                text: "Waiting for run…"
                font: AppFont.system(14)
                color: Theme.colors.textTertiary
            }
            SelectableText {
                objectName: "compareReply"
                visible: column.slot.content !== ""
                width: parent.width
                text: column.slot.content
                font: AppFont.system(14)
            }
            CompareTypingCursor {
                visible: column.slot.isGenerating
            }
            Row {
                objectName: "compareError"
                visible: column.slot.isError
                spacing: 6
                topPadding: column.slot.content === "" ? 0 : 8
                SymbolIcon {
                    symbol: "exclamationmark.triangle.fill"
                    size: 13
                    color: Theme.colors.redText
                }
                Text {
                    objectName: "compareErrorText"
                    width: content.width - 19
                    text: column.slot.errorText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: AppFont.system(13)
                    color: Theme.colors.redText
                }
            }
        }
    }
}
