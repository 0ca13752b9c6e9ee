import QtQuick
import Ovri

// The pill's bottom row: the plus button with the attachment menu on the left, the primary button on the
// right.
Item {
    id: row

    required property ComposerState composerState

    signal primaryClicked()
    signal pickFile()
    signal pasteImage()
    signal comingSoon(string name)

    implicitHeight: 8 + 36 + 12

    ComposerPlusButton {
        x: 12
        anchors.verticalCenter: primary.verticalCenter
        onPickFile: row.pickFile()
        onPasteImage: row.pasteImage()
        onComingSoon: name => row.comingSoon(name)
    }

    ComposerPrimaryButton {
        id: primary
        x: row.width - 12 - width
        y: 8
        stops: row.composerState.primaryStops
        enabled: row.composerState.primaryEnabled
        onClicked: row.primaryClicked()
    }
}
