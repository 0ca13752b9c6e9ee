import QtQuick
import Ovri

// The remembered facts, newest first, each with its remove button; "Nothing remembered yet" when empty.
SettingsCard {
    id: card

    required property var facts
    required property string countText
    signal removeRequested(string id)
    signal clearAllRequested()

    Column {
        width: card.width
        visible: card.facts.length === 0
        topPadding: 28
        bottomPadding: 28
        spacing: 6

        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: "brain"
            size: 20
            color: Theme.colors.textTertiary
        }

        OvriText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Nothing remembered yet"
            font: AppFont.mono(12, Font.Medium)
            color: Theme.colors.textSecondary
        }
    }

    Item {
        width: card.width
        height: countLabel.implicitHeight + 22
        visible: card.facts.length > 0

        OvriText {
            id: countLabel
            objectName: "memoryCount"
            x: 16
            y: 14
            text: card.countText
            font.family: AppFont.mono(10).family
            font.pixelSize: 10
            font.weight: Font.DemiBold
            font.letterSpacing: 0.8
            color: Theme.colors.textTertiary
        }

        PressableButton {
            objectName: "clearAllMemoriesButton"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: countLabel.verticalCenter
            text: "Clear All"
            contentItem: OvriText {
                text: "Clear All"
                font: AppFont.mono(11, Font.Medium)
                color: Theme.colors.destructive
            }
            onClicked: card.clearAllRequested()
        }
    }

    Repeater {
        model: card.facts

        delegate: Column {
            required property var modelData
            required property int index
            width: card.width

            MemoryFactRow {
                width: parent.width
                factId: modelData.id
                text: modelData.text
                onRemoveRequested: card.removeRequested(factId)
            }

            SeparatorLine {
                x: 16
                width: parent.width - 16
                visible: index < card.facts.length - 1
            }
        }
    }

    Item {
        width: 1
        height: 6
        visible: card.facts.length > 0
    }
}
