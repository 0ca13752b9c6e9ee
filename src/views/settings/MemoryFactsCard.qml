import QtQuick
import Ovri

// The remembered facts, newest first, each with its remove button; "Nothing remembered yet" when empty.
SettingsCard {
    id: card

    // The facts' list model (roles factId and factText), newest first.
    required property var facts
    required property string countText
    signal removeRequested(string id)
    signal clearAllRequested()

    Column {
        width: card.width
        visible: factList.count === 0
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
        visible: factList.count > 0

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

    // The facts, as tall as their rows; after a removal it closes up with the rows below the gap.
    Item {
        width: card.width
        height: factList.contentHeight

        Behavior on height {
            enabled: factList.closingGap
            NumberAnimation {
                duration: 200
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0.23, 1, 0.32, 1, 1, 1]
                onRunningChanged: if (!running) factList.closingGap = false
            }
        }

        ListView {
            id: factList
            objectName: "memoryFactList"

            // Set while a removed fact leaves. The list keeps its height meanwhile: laid out again during the
            // leaving, it would drop the leaving fact at once.
            property bool closingGap: false
            property real heightBeforeGap

            width: card.width
            height: closingGap ? heightBeforeGap : contentHeight
            interactive: false
            model: card.facts

            Connections {
                target: card.facts
                function onRowsRemoved() {
                    factList.heightBeforeGap = factList.height
                    factList.closingGap = true
                }
            }

            // A removed fact fades out while the facts below it move up into its place.
            remove: Transition {
                NumberAnimation {
                    property: "opacity"
                    to: 0
                    duration: 200
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0.23, 1, 0.32, 1, 1, 1]
                }
            }
            removeDisplaced: Transition {
                NumberAnimation {
                    property: "y"
                    duration: 200
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0.23, 1, 0.32, 1, 1, 1]
                }
            }

            delegate: Column {
                id: fact

                required property string factId
                required property string factText
                required property int index

                objectName: "memoryFact"
                width: factList.width

                MemoryFactRow {
                    width: parent.width
                    factId: fact.factId
                    text: fact.factText
                    onRemoveRequested: card.removeRequested(factId)
                }

                SeparatorLine {
                    x: 16
                    width: parent.width - 16
                    visible: fact.index < factList.count - 1
                }
            }
        }
    }

    Item {
        width: 1
        height: 6
        visible: factList.count > 0
    }
}
