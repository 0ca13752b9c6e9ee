import QtQuick
import Ovri

// One round window button: a 12 px dot in a 14 × 16 px frame that shows its symbol on request or while
// it has keyboard focus. It clicks on release inside, however long the press lasted, and keeps the press
// from the window's background (which would start a move). Tab reaches it; a click does not take the
// keyboard focus from where the user is typing.
PressableButton {
    id: button

    required property string symbol
    property color hoverColor: Theme.colors.textTertiary
    property bool showsSymbol: false
    property bool active: true

    readonly property bool symbolShown: showsSymbol || visualFocus

    implicitWidth: 14
    implicitHeight: 16
    pressFeedback: false
    focusPolicy: Qt.TabFocus
    focusRingRadius: 7

    contentItem: Item {
        Rectangle {
            anchors.centerIn: parent
            width: 12
            height: 12
            radius: 6
            color: button.symbolShown ? button.hoverColor
                                      : button.active ? Theme.colors.textTertiary : Theme.colors.borderMedium

            SymbolIcon {
                anchors.centerIn: parent
                symbol: button.symbol
                size: 10
                color: Theme.colors.backgroundPrimary
                visible: button.symbolShown
            }
        }
    }
}
