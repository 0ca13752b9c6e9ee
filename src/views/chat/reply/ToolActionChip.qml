import QtQuick
import Ovri

// A tool block of a reply shown as one compact line: the tool's icon (or its service's logo), what it acts
// on, and a spinner while the block is still being written. Display only.
RoundedPanel {
    id: chip

    required property string symbol
    required property string label
    required property string logoSource
    required property bool isStreaming
    property real maximumWidth: 600

    objectName: "toolActionChip"
    // As wide as its content, padding included, and never wider than `maximumWidth`.
    implicitWidth: Math.min(row.implicitWidth + 20, maximumWidth)
    implicitHeight: row.implicitHeight + 14
    radius: 9
    color: Theme.colors.backgroundChip
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Row {
        id: row
        x: 10
        y: 7
        spacing: 8

        Rectangle {
            width: 22
            height: 22
            radius: 6
            color: Theme.colors.backgroundChipSecondary

            SymbolIcon {
                anchors.centerIn: parent
                visible: chip.logoSource === ""
                symbol: chip.symbol
                size: 11
                color: Theme.colors.textSecondary
            }
            Image {
                anchors.centerIn: parent
                visible: chip.logoSource !== ""
                width: 12
                height: 12
                source: chip.logoSource
                sourceSize: Qt.size(24, 24)
                fillMode: Image.PreserveAspectFit
                smooth: true
                asynchronous: true
            }
        }

        OvriText {
            objectName: "toolChipLabel"
            anchors.verticalCenter: parent.verticalCenter
            // What the padding, the icon box and the spinner leave of the chip's widest.
            width: Math.max(0, Math.min(implicitWidth, chip.maximumWidth - 20 - 30 - (spinner.active ? 20 : 0)))
            text: chip.label
            font: AppFont.mono(12, Font.Medium)
        }

        Loader {
            id: spinner
            anchors.verticalCenter: parent.verticalCenter
            active: chip.isStreaming
            sourceComponent: OvriSpinner { size: 12 }
        }
    }
}
