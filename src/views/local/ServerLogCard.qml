import QtQuick
import QtQuick.Controls.Basic
import Ovri

// "Server log": the runner's latest output in a selectable box of fixed height that scrolls.
SettingsCard {
    id: card

    required property string log

    Column {
        width: card.width
        padding: 16
        spacing: 8

        OvriText {
            text: "Server log"
            font: AppFont.mono(14, Font.DemiBold)
        }

        Rectangle {
            width: parent.width - 32
            height: 120
            radius: 8
            color: Theme.colors.backgroundCode

            Flickable {
                id: scroller
                anchors.fill: parent
                anchors.margins: 8
                contentHeight: logText.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }

                SelectableText {
                    id: logText
                    objectName: "serverLogText"
                    width: scroller.width
                    text: card.log
                    font: AppFont.mono(10.5)
                    color: Theme.colors.textSecondary
                }
            }
        }
    }
}
