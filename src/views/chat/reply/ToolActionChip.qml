import QtQuick
import Ovri

// A tool block of a reply shown as one compact line: the tool's icon (or its service's mark), what it acts
// on, and a spinner while the block is still being written. Display only.
RoundedPanel {
    id: chip

    required property string symbol
    required property string label
    required property string logoName // empty: the symbol is drawn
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
            objectName: "toolChipIconBox"
            width: 22
            height: 22
            radius: 6
            color: Theme.colors.backgroundChipSecondary

            SymbolIcon {
                anchors.centerIn: parent
                visible: chip.logoName === ""
                symbol: chip.symbol
                size: 11
                color: Theme.colors.textSecondary
            }
            Loader {
                anchors.centerIn: parent
                active: chip.logoName !== ""
                sourceComponent: ServiceMark {
                    name: chip.logoName
                    size: 12
                }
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
