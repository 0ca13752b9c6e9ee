import QtQuick
import QtQuick.Controls.Basic
import Ovri

// A message the application wrote for the model (tool results, preview errors): a title, one short line
// per tool call or error, and the whole text on request.
RoundedPanel {
    id: card

    required property string content
    property bool expanded: false

    objectName: "toolResultsCard"
    implicitWidth: 560
    implicitHeight: column.implicitHeight + 20
    color: Qt.rgba(Theme.colors.backgroundChip.r, Theme.colors.backgroundChip.g, Theme.colors.backgroundChip.b,
                   Theme.colors.backgroundChip.a * 0.6)

    ToolResultsDigest {
        id: digest
        content: card.content
    }

    Column {
        id: column
        x: 10
        y: 10
        width: card.width - 20
        spacing: 6

        PressableButton {
            objectName: "toolResultsHeader"
            width: column.width
            text: digest.title
            pressFeedback: false
            focusRingRadius: 6
            onClicked: card.expanded = !card.expanded

            contentItem: Item {
                implicitHeight: header.implicitHeight
                Row {
                    id: header
                    spacing: 6
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: digest.icon
                        size: 11
                        color: Theme.colors.textTertiary
                    }
                    OvriText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: digest.title
                        font: AppFont.mono(11, Font.DemiBold)
                        color: Theme.colors.textTertiary
                    }
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "chevron.right"
                        size: 9
                        color: Theme.colors.textTertiary
                        rotation: card.expanded ? 90 : 0
                        Behavior on rotation { RotationAnimator { duration: 150; easing.type: Easing.OutQuad } }
                    }
                }
            }
        }

        Repeater {
            model: digest.summaryItems
            delegate: OvriText {
                required property string modelData
                objectName: "toolResultsItem"
                width: column.width
                text: modelData
                font: AppFont.mono(11)
                color: Theme.colors.textSecondary
            }
        }

        Loader {
            active: card.expanded
            visible: active
            width: column.width
            sourceComponent: Rectangle {
                objectName: "toolResultsFullText"
                implicitHeight: Math.min(240, fullText.implicitHeight)
                radius: 8
                color: Theme.colors.backgroundCode
                clip: true

                Flickable {
                    id: scroller
                    objectName: "toolResultsScroller"
                    anchors.fill: parent
                    contentHeight: fullText.implicitHeight
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar { policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }

                    SelectableText {
                        id: fullText
                        width: scroller.width
                        padding: 8
                        text: card.content
                        font: AppFont.mono(11)
                        color: Theme.colors.textCode
                    }
                }
            }
        }
    }
}
