import QtQuick
import Ovri

// One round window button: a 12 px dot in a 14 × 16 px frame that shows its symbol on request.
Item {
    id: button

    required property string symbol
    property color hoverColor: Theme.colors.textTertiary
    property bool showsSymbol: false
    property bool active: true

    signal clicked()

    implicitWidth: 14
    implicitHeight: 16

    Rectangle {
        anchors.centerIn: parent
        width: 12
        height: 12
        radius: 6
        color: button.showsSymbol ? button.hoverColor
                                  : button.active ? Theme.colors.textTertiary : Theme.colors.borderMedium

        SymbolIcon {
            anchors.centerIn: parent
            symbol: button.symbol
            size: 10
            color: Theme.colors.backgroundPrimary
            visible: button.showsSymbol
        }
    }

    // Clicks on release inside, however long the press lasted, and keeps the press from the window's
    // background (which would start a move).
    MouseArea {
        anchors.fill: parent
        onClicked: button.clicked()
    }
}
