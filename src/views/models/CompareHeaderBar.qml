import QtQuick
import Ovri

// The comparison's header: title and subtitle, the system-prompt switch, "Add Model" while fewer than
// three models are in, and Run.
Item {
    id: bar

    required property CompareViewModel comparison
    required property CompareModelNames names
    required property bool hasKey
    required property bool showingSystemPrompt

    signal toggleSystemPrompt()
    signal run()

    readonly property color runLabelColor: AppearanceSettings.accentColorId === "white" ? "black" : "white"

    implicitHeight: Math.max(titleBlock.implicitHeight, runButton.implicitHeight) + 28

    Column {
        id: titleBlock
        x: 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            text: "Model Compare"
            font: AppFont.system(18, Font.Bold)
            color: Theme.colors.textPrimary
        }
        Text {
            text: "Send the same prompt to up to 3 models side by side."
            font: AppFont.system(12)
            color: Theme.colors.textSecondary
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        PressableButton {
            objectName: "systemPromptButton"
            anchors.verticalCenter: parent.verticalCenter
            text: "System Prompt"
            leftPadding: 10
            rightPadding: 10
            topPadding: 6
            bottomPadding: 6
            onClicked: bar.toggleSystemPrompt()
            background: Rectangle {
                radius: 8
                color: bar.showingSystemPrompt ? Theme.colors.backgroundSelected : Theme.colors.backgroundInput
            }
            contentItem: CompareButtonLabel {
                symbol: "text.quote"
                text: "System Prompt"
                tint: bar.showingSystemPrompt ? Theme.colors.textPrimary : Theme.colors.textSecondary
            }
        }

        PressableButton {
            id: addButton
            objectName: "addModelButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: bar.comparison.slotCount < 3
            text: "Add Model"
            leftPadding: 10
            rightPadding: 10
            topPadding: 6
            bottomPadding: 6
            onClicked: addMenu.open()
            background: Rectangle {
                radius: 8
                color: Theme.colors.backgroundInput
            }
            contentItem: CompareButtonLabel {
                symbol: "plus"
                text: "Add Model"
                tint: Theme.colors.textSecondary
            }

            OvriMenu {
                id: addMenu
                objectName: "addModelMenu"
                y: addButton.height
                Instantiator {
                    // Follows the list of models as well as the slots: models may arrive after the screen opened.
                    model: {
                        bar.names.availableModels
                        return bar.names.addableModels(bar.comparison.slotModelIds)
                    }
                    delegate: OvriMenuItem {
                        required property var modelData
                        objectName: "addModelMenuItem"
                        text: modelData.name
                        // Closed first: adding the model takes this entry out of the menu, and an entry
                        // gone before the menu hears of its choice would leave the menu open.
                        onTriggered: {
                            addMenu.close()
                            bar.comparison.addSlot(modelData.id)
                        }
                    }
                    onObjectAdded: (index, item) => addMenu.insertItem(index, item)
                    onObjectRemoved: (index, item) => addMenu.removeItem(item)
                }
            }
        }

        PressableButton {
            id: runButton
            objectName: "runButton"
            anchors.verticalCenter: parent.verticalCenter
            enabled: bar.comparison.canRun && bar.hasKey
            text: bar.comparison.isRunning ? "Running…" : "Run"
            leftPadding: 14
            rightPadding: 14
            topPadding: 7
            bottomPadding: 7
            onClicked: bar.run()
            background: Rectangle {
                radius: 8
                color: bar.comparison.canRun ? Theme.accentFill : Theme.colors.textTertiary
            }
            contentItem: Row {
                spacing: 6
                readonly property color tint: bar.comparison.canRun ? bar.runLabelColor : Theme.colors.backgroundPrimary
                OvriSpinner {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: bar.comparison.isRunning
                    running: visible
                    size: 12
                    color: bar.runLabelColor
                }
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !bar.comparison.isRunning
                    symbol: "play.fill"
                    size: 11
                    color: parent.tint
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: runButton.text
                    font: AppFont.system(13, Font.DemiBold)
                    color: parent.tint
                }
            }
        }
    }
}
