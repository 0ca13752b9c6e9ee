pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Ovri

// The model comparison screen: one prompt (and an optional system prompt) sent to two or three Tavo
// models at once, their replies streaming side by side. Nothing of it is kept: leaving the screen drops
// the comparison and stops its requests.
Rectangle {
    id: screen

    property bool showingSystemPrompt: false

    objectName: "modelCompareView"
    color: Theme.colors.backgroundPrimary

    CompareViewModel {
        id: vm
    }
    CompareModelNames {
        id: modelNames
    }
    TavoKeyLookup {
        id: key
    }

    function startRun() {
        if (vm.canRun)
            key.run(vm)
    }

    CompareHeaderBar {
        id: headerBar
        width: parent.width
        comparison: vm
        names: modelNames
        hasKey: key.hasKey
        showingSystemPrompt: screen.showingSystemPrompt
        onToggleSystemPrompt: screen.showingSystemPrompt = !screen.showingSystemPrompt
        onRun: screen.startRun()
    }

    Column {
        id: promptArea
        anchors.top: headerBar.bottom
        width: parent.width

        Rectangle { width: parent.width; height: 1; color: Theme.colors.borderSubtle }
        ComparePromptRow {
            objectName: "compareSystemPromptRow"
            width: parent.width
            visible: screen.showingSystemPrompt
            color: Theme.colors.backgroundInputSecondary
            label: "System"
            placeholder: "Optional system prompt…"
            fontSize: 13
            maxLines: 3
            text: vm.systemPrompt
            onEdited: text => vm.systemPrompt = text
        }
        Rectangle { width: parent.width; height: 1; color: Theme.colors.borderSubtle; visible: screen.showingSystemPrompt }
        ComparePromptRow {
            objectName: "comparePromptRow"
            width: parent.width
            label: "Prompt"
            placeholder: "Enter a prompt to compare across models…"
            fontSize: 14
            maxLines: 6
            submits: true
            text: vm.prompt
            onEdited: text => vm.prompt = text
            onSubmitted: screen.startRun()
        }
        Rectangle { width: parent.width; height: 1; color: Theme.colors.borderSubtle }
    }

    Item {
        id: results
        anchors.top: promptArea.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        Column {
            objectName: "compareEmptyState"
            anchors.centerIn: parent
            visible: vm.slotCount < 2
            spacing: 16

            SymbolIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                symbol: "rectangle.split.2x1"
                size: 40
                color: Theme.colors.textTertiary
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Add at least 2 models to compare"
                font: AppFont.system(16, Font.Medium)
                color: Theme.colors.textSecondary
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, 340)
                text: "Use the + Add Model button above, then type a prompt and hit Run."
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: AppFont.system(13)
                color: Theme.colors.textTertiary
            }
        }

        Row {
            objectName: "compareColumns"
            anchors.fill: parent
            visible: vm.slotCount >= 2

            Repeater {
                id: columnCells
                property int built: 0 // counts the cells made and dropped, so the height below follows them
                readonly property real headerHeight: {
                    built
                    let tallest = 0
                    for (let i = 0; i < count; ++i) {
                        const cell = itemAt(i)
                        if (cell)
                            tallest = Math.max(tallest, cell.headerImplicitHeight)
                    }
                    return tallest
                }

                model: vm
                onItemAdded: built++
                onItemRemoved: built++
                delegate: Row {
                    id: cell
                    required property int index
                    required property QtObject slot
                    readonly property real headerImplicitHeight: compareColumn.headerImplicitHeight
                    height: results.height

                    Rectangle {
                        visible: cell.index > 0
                        width: 1
                        height: parent.height
                        color: Theme.colors.borderSubtle
                    }
                    CompareColumn {
                        id: compareColumn
                        width: (results.width - (vm.slotCount - 1)) / vm.slotCount
                        headerHeight: columnCells.headerHeight
                        height: parent.height
                        slot: cell.slot
                        names: modelNames
                        removable: vm.slotCount === 3
                        onChangeModel: modelId => vm.setSlotModel(cell.index, modelId)
                        onRemove: vm.removeSlot(cell.index)
                    }
                }
            }
        }
    }
}
