import QtQuick
import QtQuick.Controls.Basic
import Ovri

// One Hugging Face repository, a delegate of the section's list: maker badge, its id (opens its page)
// over its counts or its download's progress, the fit badge, and Chat, Cancel or the download buttons
// (with the quantisation picker for GGUF). Every row but the first has a divider above it.
Item {
    id: row

    required property ModelLibraryModel library
    required property int index
    required property string repoId
    required property string counts
    required property string brand
    required property string downloadedId
    required property bool hasDownload
    required property string status
    required property bool failed
    required property real fraction
    required property var fit
    required property bool fitLoading

    objectName: "hfRow_" + repoId
    implicitHeight: content.implicitHeight + 22

    SeparatorLine {
        x: 16
        width: row.width - 16
        visible: row.index > 0
    }

    Row {
        id: content
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: row.width - 32
        spacing: 12

        ModelOriginBadge {
            anchors.verticalCenter: parent.verticalCenter
            brand: row.brand
            size: 26
        }

        PressableButton {
            id: nameButton
            objectName: "repoName_" + row.repoId
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - 38 - trailing.width - 12
            text: row.repoId
            pressFeedback: false
            focusRingRadius: 6
            toolTip: "See " + row.repoId + "'s model card on " + row.library.huggingFaceHost
            onClicked: row.library.openHuggingFacePage(row.repoId)

            contentItem: Column {
                spacing: 3

                OvriText {
                    width: nameButton.width
                    text: row.repoId
                    font: AppFont.mono(12.5, Font.DemiBold)
                }

                Row {
                    width: nameButton.width
                    spacing: 8

                    ProgressBar {
                        objectName: "downloadProgress"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.fraction >= 0
                        width: 120
                        height: 4
                        from: 0
                        to: 1
                        value: Math.max(0, row.fraction)
                    }

                    OvriText {
                        objectName: "repoSecondLine"
                        width: parent.width - (row.fraction >= 0 ? 128 : 0)
                        text: row.hasDownload ? row.status : row.counts
                        font: AppFont.mono(11)
                        color: row.failed ? Theme.colors.destructive
                             : row.hasDownload ? Theme.colors.textSecondary : Theme.colors.textTertiary
                    }
                }
            }
        }

        Row {
            id: trailing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12

            Loader {
                anchors.verticalCenter: parent.verticalCenter
                active: !!row.fit || row.fitLoading
                sourceComponent: row.fit ? fitBadge : loadingBadge
            }

            LibraryChatButton {
                anchors.verticalCenter: parent.verticalCenter
                visible: row.downloadedId !== ""
                onClicked: row.library.startChat(row.downloadedId)
            }

            PressableButton {
                objectName: "cancelDownload_" + row.repoId
                anchors.verticalCenter: parent.verticalCenter
                visible: row.downloadedId === "" && row.hasDownload && !row.failed
                text: "Cancel download"
                toolTip: text
                width: 20
                height: 20
                onClicked: row.library.cancelHFDownload(row.repoId)
                contentItem: Item {
                    SymbolIcon {
                        anchors.centerIn: parent
                        symbol: "xmark.circle.fill"
                        size: 14
                        color: Theme.colors.textTertiary
                    }
                }
            }

            Row {
                anchors.verticalCenter: parent.verticalCenter
                visible: row.downloadedId === "" && (!row.hasDownload || row.failed)
                spacing: 6

                PressableButton {
                    id: quantButton
                    objectName: "quantButton_" + row.repoId
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.library.hfFormat === "gguf"
                    width: 26
                    height: 26
                    text: "Choose a quantization"
                    toolTip: text
                    onClicked: row.library.openQuantPicker(row.repoId)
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

                    Popover {
                        id: popover
                        x: quantButton.width - width
                        onClosed: if (row.library.quantPickerRepo === row.repoId) row.library.closeQuantPicker()
                        contentItem: Loader {
                            active: popover.visible
                            sourceComponent: QuantPickerContent { library: row.library }
                        }
                    }

                    // At most one picker is open on the page: opening another closes this one.
                    Connections {
                        target: row.library
                        function onQuantPickerChanged() {
                            if (row.library.quantPickerRepo === row.repoId)
                                popover.open()
                            else
                                popover.close()
                        }
                    }
                }

                LibraryDownloadButton {
                    objectName: "downloadButton_" + row.repoId
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: row.library.downloadHF(row.repoId)
                }
            }
        }
    }

    Component {
        id: fitBadge
        ModelFitBadge { fit: row.fit }
    }

    Component {
        id: loadingBadge
        ModelFitLoadingBadge {}
    }
}
