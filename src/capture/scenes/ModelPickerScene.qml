import QtQuick
import Ovri

// The model picker's button with its popover content open under it, as the top bar shows them.
Rectangle {
    color: Theme.colors.backgroundPrimary
    implicitHeight: 600

    ModelPickerButton {
        id: button
        objectName: "scenePickerButton"
        x: (parent.width - width) / 2
        y: 24
    }

    Rectangle {
        x: (parent.width - 340) / 2 - 1
        y: button.y + button.height + 10
        width: 342
        height: 482
        radius: 13
        color: Theme.colors.borderSubtle

        ModelPickerPopoverContent {
            x: 1
            y: 1
            width: 340
            height: 480
            radius: 12
            picker: button.picker
        }
    }
}
