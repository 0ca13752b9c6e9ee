import QtQuick
import Ovri

// The top of a comparison column: the model's logo and menu, then "Generating…" while it streams or the
// figures of the finished reply, and the remove button when the screen offers one.
Rectangle {
    id: header

    required property QtObject slot // a CompareSlot
    required property CompareModelNames names
    required property bool removable

    signal changeModel(string modelId)
    signal remove()

    // The model's whole name comes first: when the figures do not fit beside it, they go on a line of their
    // own below it.
    readonly property real lineHeight: Math.max(menuButton.implicitHeight, 22)
    readonly property real removeSpace: removeButton.visible ? 8 + removeButton.width + 14 : 14
    readonly property real spaceForName: width - 14 - 18 - 8 - 4 - 9 - removeSpace
    readonly property bool figuresBelow: metrics.implicitWidth > 0 && name.implicitWidth + 8 + metrics.implicitWidth > spaceForName

    implicitHeight: lineHeight + (figuresBelow ? 6 + metrics.implicitHeight : 0) + 20
    color: Theme.colors.backgroundSidebar

    Row {
        id: firstLine
        anchors.left: parent.left
        anchors.leftMargin: 14
        y: 10
        height: header.lineHeight
        spacing: 8

        BrandLogoView {
            anchors.verticalCenter: parent.verticalCenter
            size: 18
            brand: header.names.brand(header.slot.modelId)
        }
        PressableButton {
            id: menuButton
            objectName: "compareColumnModelMenu"
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: "Model: " + name.text
            onClicked: menu.open()

            contentItem: Row {
                spacing: 4
                Text {
                    id: name
                    objectName: "compareColumnModelName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, Math.max(40, header.spaceForName - (header.figuresBelow ? 0 : metrics.implicitWidth + 8)))
                    text: { header.names.availableModels; return header.names.headerName(header.slot.modelId) }
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    font: AppFont.system(13, Font.DemiBold)
                    color: Theme.colors.textPrimary
                }
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "chevron.down"
                    size: 9
                    color: Theme.colors.textTertiary
                }
            }

            OvriMenu {
                id: menu
                y: menuButton.height
                Instantiator {
                    model: header.names.availableModels
                    delegate: OvriMenuItem {
                        required property var modelData
                        objectName: "compareColumnModelMenuItem"
                        text: modelData.name
                        onTriggered: header.changeModel(modelData.id)
                    }
                    onObjectAdded: (index, item) => menu.insertItem(index, item)
                    onObjectRemoved: (index, item) => menu.removeItem(item)
                }
            }
        }
    }

    Row {
        id: metrics
        objectName: "compareMetrics"
        anchors.right: parent.right
        anchors.rightMargin: header.figuresBelow ? 14 : header.removeSpace
        y: header.figuresBelow ? firstLine.y + firstLine.height + 6 : firstLine.y + (firstLine.height - height) / 2
        spacing: 10

        Row {
            objectName: "compareGenerating"
            visible: header.slot.isGenerating
            spacing: 6
            OvriSpinner {
                anchors.verticalCenter: parent.verticalCenter
                size: 12
                running: parent.visible
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Generating…"
                font: AppFont.system(11)
                color: Theme.colors.textTertiary
            }
        }
        Row {
            objectName: "compareFigures"
            readonly property bool shown: !header.slot.isGenerating && header.slot.tokensPerSecond !== undefined
                                          && header.slot.latencySeconds !== undefined
            visible: shown
            spacing: 10
            CompareMetricBadge {
                symbol: "bolt.fill"
                text: parent.shown ? header.slot.tokensPerSecond.toFixed(1) + " tok/s" : ""
                tint: Theme.colors.orangeText
            }
            CompareMetricBadge {
                symbol: "clock"
                text: parent.shown ? header.slot.latencySeconds.toFixed(1) + "s" : ""
                tint: Theme.colors.textTertiary
            }
            CompareMetricBadge {
                symbol: "number"
                text: header.slot.generatedTokenCount + " tok"
                tint: Theme.colors.textTertiary
            }
        }
    }

    PressableButton {
        id: removeButton
        objectName: "compareRemoveButton"
        visible: header.removable
        anchors.right: parent.right
        anchors.rightMargin: 14
        y: firstLine.y + (firstLine.height - height) / 2
        text: "Remove model"
        onClicked: header.remove()
        contentItem: SymbolIcon {
            symbol: "xmark"
            size: 11
            color: Theme.colors.textTertiary
        }
    }
}
