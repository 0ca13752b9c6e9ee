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

    implicitHeight: Math.max(menuButton.implicitHeight, 22) + 20
    color: Theme.colors.backgroundSidebar

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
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
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, Math.max(40, header.width - 14 - 18 - 8 - 4 - 9 - metrics.width - 60))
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
        anchors.right: removeButton.visible ? removeButton.left : parent.right
        anchors.rightMargin: removeButton.visible ? 8 : 14
        anchors.verticalCenter: parent.verticalCenter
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
                tint: FixedColors.systemOrange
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
        anchors.verticalCenter: parent.verticalCenter
        text: "Remove model"
        onClicked: header.remove()
        contentItem: SymbolIcon {
            symbol: "xmark"
            size: 11
            color: Theme.colors.textTertiary
        }
    }
}
