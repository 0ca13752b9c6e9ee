import QtQuick
import Ovri

// The model picker of the chat screen's top bar: a capsule naming the selected model that opens the
// popover of models under it. The search text lives as long as the button, so it survives reopening.
PressableButton {
    id: button

    // Asks the window to show the settings page of that id ("tavo", "custom-provider:<UUID>").
    signal openProviderSettings(string settingsSelectionId)

    property alias picker: pickerModel
    readonly property bool isExpanded: popover.opened

    objectName: "modelPickerButton"
    enabled: pickerModel.isButtonEnabled
    leftPadding: pickerModel.hasSelection ? 8 : 14
    rightPadding: 12
    topPadding: 7
    bottomPadding: 7
    Accessible.name: "Model: " + pickerModel.selectedDisplayName
    onClicked: popover.opened ? popover.close() : popover.open()

    ModelPickerModel {
        id: pickerModel
        onCloseRequested: popover.close()
        onOpenProviderSettings: id => button.openProviderSettings(id)
    }

    background: Rectangle {
        radius: height / 2
        color: button.hovered ? Theme.colors.backgroundInputSecondary : Theme.colors.backgroundElevated
        border.width: 1
        border.color: Theme.colors.borderSubtle
    }

    contentItem: Row {
        spacing: 8

        Item {
            objectName: "selectedModelLogo"
            visible: pickerModel.hasSelection
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20

            BrandLogoView {
                anchors.fill: parent
                size: 20
                brand: pickerModel.selectedBrand
            }
            Rectangle {
                objectName: "runsLocallyDot"
                visible: pickerModel.selectedRunsLocally
                x: parent.width - 7 + 2
                y: parent.height - 7 + 2
                width: 7
                height: 7
                radius: 3.5
                color: FixedColors.systemGreen
                border.width: 1.5
                border.color: Theme.colors.backgroundElevated
            }
            HoverHandler {
                id: logoHover
            }
            OvriToolTip {
                visible: logoHover.hovered
                text: pickerModel.selectedRunsLocally ? PlatformTerms.localized("Running locally on this Mac")
                                                      : "Running in the cloud"
            }
        }
        Text {
            objectName: "selectedModelName"
            anchors.verticalCenter: parent.verticalCenter
            text: pickerModel.selectedDisplayName
            textFormat: Text.PlainText
            font: AppFont.mono(14, Font.Medium)
            color: Theme.colors.textPrimary
        }
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "chevron.up.chevron.down"
            size: 11
            color: Theme.colors.textTertiary
        }
    }

    Popover {
        id: popover
        objectName: "modelPickerPopover"
        x: Math.round((button.width - width) / 2)
        onOpened: popoverContent.shown()

        contentItem: ModelPickerPopoverContent {
            id: popoverContent
            picker: pickerModel
            radius: 12
        }
    }
}
