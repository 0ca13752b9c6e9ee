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

    // The facts shown, kept in step with `facts` by id, so that a removed fact leaves with an animation
    // while the others stay where they are.
    ListModel {
        id: shown
    }

    function syncShown() {
        const wanted = card.facts
        const isWanted = index => wanted.some(fact => fact.id === shown.get(index).factId)
        for (let i = shown.count - 1; i >= 0; --i) {
            if (!isWanted(i)) {
                leaving.restart()
                shown.remove(i)
            }
        }
        for (let i = 0; i < wanted.length; ++i) {
            if (i < shown.count && shown.get(i).factId === wanted[i].id) {
                shown.setProperty(i, "factText", wanted[i].text)
                continue
            }
            let from = -1
            for (let j = i + 1; j < shown.count && from < 0; ++j) {
                if (shown.get(j).factId === wanted[i].id)
                    from = j
            }
            if (from >= 0)
                shown.move(from, i, 1)
            else
                shown.insert(i, {factId: wanted[i].id, factText: wanted[i].text})
        }
    }

    onFactsChanged: syncShown()
    Component.onCompleted: syncShown()

    // While a removed fact leaves (0.2 s), the list's height follows its rows up.
    Timer {
        id: leaving
        interval: 200
    }

    ListView {
        id: factList
        objectName: "memoryFactList"
        width: card.width
        height: contentHeight
        interactive: false
        model: shown

        Behavior on height {
            enabled: leaving.running
            NumberAnimation { duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.23, 1, 0.32, 1, 1, 1] }
        }

        remove: Transition {
            NumberAnimation { property: "opacity"; to: 0; duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.23, 1, 0.32, 1, 1, 1] }
        }
        displaced: Transition {
            NumberAnimation { property: "y"; duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.23, 1, 0.32, 1, 1, 1] }
        }

        delegate: Column {
            required property string factId
            required property string factText
            required property int index
            width: factList.width

            MemoryFactRow {
                width: parent.width
                factId: parent.factId
                text: parent.factText
                onRemoveRequested: card.removeRequested(factId)
            }

            SeparatorLine {
                x: 16
                width: parent.width - 16
                visible: index < shown.count - 1
            }
        }
    }

    Item {
        width: 1
        height: 6
        visible: card.facts.length > 0
    }
}
