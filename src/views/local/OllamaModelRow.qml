import QtQuick
import QtQuick.Controls.Basic
import Ovri

// One Ollama model: maker badge, name (opens its library page) with its size and blurb or pull progress
// (or why its pull failed) and specs, the fit badge where there is an estimate, the size button of a
// curated model, and its action. The typed-name row shows "From …" in place of a blurb and keeps its fit
// badge once installed.
Item {
    id: row
    objectName: "ollamaRow_" + name

    required property ModelLibraryModel library
    required property string name
    property string approxSize
    property string blurb
    property string brand
    // The curated size in bytes; -1 for the typed-name row, whose size is looked up.
    property real sizeBytes: -1
    readonly property bool isCustom: sizeBytes < 0
    readonly property var rowState: library.revision, library.ollamaRowState(name, sizeBytes)
    // A row without an estimate (installed, being pulled, or a size that could not be looked up) has none.
    readonly property bool hasFit: !!rowState.fit

    implicitHeight: content.implicitHeight

    Row {
        id: content
        anchors.verticalCenter: parent.verticalCenter
        width: row.width
        spacing: 12

        ModelOriginBadge {
            anchors.verticalCenter: parent.verticalCenter
            brand: row.brand
            size: 26
        }

        PressableButton {
            id: nameButton
            objectName: "modelName_" + row.name
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - 38 - trailing.width - 12
            text: row.name
            pressFeedback: false
            focusRingRadius: 6
            toolTip: "See " + row.name + "'s full description, benchmarks, and license on " + row.library.ollamaHost
            onClicked: row.library.openOllamaLibraryPage(row.name)

            contentItem: Column {
                spacing: 2

                Row {
                    spacing: 8
                    OvriText {
                        text: row.name
                        font: AppFont.mono(13, Font.DemiBold)
                    }
                    OvriText {
                        anchors.baseline: parent.children[0].baseline
                        visible: row.approxSize !== ""
                        text: row.approxSize
                        font: AppFont.mono(10.5)
                        color: Theme.colors.textTertiary
                    }
                }

                Row {
                    width: nameButton.width
                    spacing: 8

                    ProgressBar {
                        objectName: "pullProgress"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.rowState.fraction >= 0
                        width: 100
                        height: 4
                        from: 0
                        to: 1
                        value: Math.max(0, row.rowState.fraction)
                    }

                    OvriText {
                        objectName: "rowSecondLine"
                        width: parent.width - (row.rowState.fraction >= 0 ? 108 : 0)
                        text: row.rowState.status !== "" ? row.rowState.status
                            : row.isCustom ? "From " + row.library.ollamaHost + "/library" : row.blurb
                        font: AppFont.mono(11)
                        color: row.rowState.failed ? Theme.colors.destructive
                             : row.isCustom ? Theme.colors.textTertiary : Theme.colors.textSecondary
                    }
                }

                OvriText {
                    objectName: "specsLine"
                    visible: (row.rowState.specs || "") !== ""
                    text: row.rowState.specs || ""
                    font: AppFont.mono(10.5)
                    color: Theme.colors.textTertiary
                }
            }
        }

        Row {
            id: trailing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12

            Loader {
                anchors.verticalCenter: parent.verticalCenter
                active: row.hasFit || row.rowState.fitLoading
                sourceComponent: row.hasFit ? fitBadge : loadingBadge
            }

            PressableButton {
                objectName: "sizeButton_" + row.name
                anchors.verticalCenter: parent.verticalCenter
                visible: !row.isCustom && row.hasFit
                width: 26
                height: 26
                text: "Choose a different size or quantization"
                toolTip: text
                onClicked: row.library.searchFamily(row.name)
                background: Capsule {
                    border.width: 1
                    border.color: Theme.colors.borderMedium
                }
                contentItem: Item {
                    SymbolIcon {
                        anchors.centerIn: parent
                        symbol: "slider.horizontal.3"
                        size: 11
                        color: Theme.colors.textSecondary
                    }
                }
            }

            OllamaActionButton {
                anchors.verticalCenter: parent.verticalCenter
                library: row.library
                name: row.name
                rowState: row.rowState
            }
        }
    }

    Component {
        id: fitBadge
        ModelFitBadge { fit: row.rowState.fit }
    }

    Component {
        id: loadingBadge
        ModelFitLoadingBadge {}
    }
}
