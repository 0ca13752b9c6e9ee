import QtQuick
import QtQuick.Layouts
import Ovri

// The files of one GGUF repository, smallest first, each with its quantisation and size; a click starts
// its download. A spinner while they load, "No GGUF files found." when there are none.
Column {
    id: picker

    required property ModelLibraryModel library

    objectName: "quantPicker"
    width: 230

    OvriText {
        width: parent.width
        leftPadding: 14
        rightPadding: 14
        topPadding: 12
        bottomPadding: 8
        text: "Choose a quantization"
        font: AppFont.mono(12, Font.DemiBold)
    }

    Item {
        width: parent.width
        height: 56
        visible: picker.library.quantOptions === undefined

        OvriSpinner {
            anchors.centerIn: parent
            running: parent.visible
            size: 14
        }
    }

    OvriText {
        objectName: "noGGUFFiles"
        width: parent.width
        visible: picker.library.quantOptions !== undefined && picker.library.quantOptions.length === 0
        leftPadding: 14
        rightPadding: 14
        bottomPadding: 12
        text: "No GGUF files found."
        font: AppFont.mono(12)
        color: Theme.colors.textTertiary
    }

    Repeater {
        model: picker.library.quantOptions === undefined ? [] : picker.library.quantOptions

        delegate: PressableButton {
            id: file
            required property var modelData
            required property int index
            objectName: "quantFile_" + index
            width: picker.width
            text: modelData.label + " " + modelData.size
            leftPadding: 14
            rightPadding: 14
            topPadding: 8
            bottomPadding: 8
            focusRingRadius: 6
            onClicked: picker.library.chooseQuant(modelData.path)

            background: Rectangle { color: file.hovered ? Theme.colors.backgroundHover : "transparent" }

            contentItem: RowLayout {
                spacing: 12

                OvriText {
                    Layout.fillWidth: true
                    text: file.modelData.label
                    font: AppFont.mono(12, Font.Medium)
                }

                OvriText {
                    text: file.modelData.size
                    font: AppFont.mono(11)
                    color: Theme.colors.textTertiary
                }
            }
        }
    }

    Item {
        width: parent.width
        height: 6
        visible: picker.library.quantOptions !== undefined && picker.library.quantOptions.length > 0
    }
}
