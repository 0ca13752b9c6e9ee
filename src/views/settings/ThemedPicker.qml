import QtQuick
import Ovri

// A closed menu picker 110 wide showing the chosen entry; a click (or Space or Return) lists the entries to
// choose from, the chosen one checked for screen readers and, opened from the keys, focused: Up and Down
// move through the entries and Space or Return chooses.
PressableButton {
    id: picker

    required property var entries
    property int currentIndex: -1
    signal activated(int index)

    text: currentIndex >= 0 ? entries[currentIndex] : ""
    implicitWidth: 110
    leftPadding: 10
    rightPadding: 10
    topPadding: 6
    bottomPadding: 6
    focusRingRadius: 8
    pressFeedback: false
    onClicked: {
        menu.open()
        menu.currentIndex = picker.currentIndex
    }

    contentItem: Item {
        implicitHeight: label.implicitHeight

        OvriText {
            id: label
            width: parent.width - 14
            anchors.verticalCenter: parent.verticalCenter
            text: picker.text
        }

        SymbolIcon {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            symbol: "chevron.up.chevron.down"
            size: 10
            color: Theme.colors.textPrimary
        }
    }

    background: RoundedPanel {
        radius: 8
        color: Theme.colors.backgroundInputSecondary
    }

    OvriMenu {
        id: menu
        y: picker.height + 2

        Repeater {
            model: picker.entries
            delegate: OvriMenuItem {
                required property string modelData
                required property int index
                text: modelData
                symbol: index === picker.currentIndex ? "checkmark" : ""
                Accessible.checkable: true
                Accessible.checked: index === picker.currentIndex
                onTriggered: picker.activated(index)
            }
        }
    }
}
