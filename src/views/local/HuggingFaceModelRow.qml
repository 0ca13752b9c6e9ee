import QtQuick
import QtQuick.Controls.Basic
import Ovri

// One Hugging Face repository, a delegate of the section's list: maker badge, its id (opens its page)
// over its counts or its download's progress, the fit badge, and Chat, Cancel or the download buttons
// (with the quantisation picker for GGUF). Every row but the first has a divider above it. A list lands
// 25 rows at once, so the parts most rows never show (progress bar, Chat, Cancel, the picker) are made
// only while they are shown.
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

                    Loader {
                        anchors.verticalCenter: parent.verticalCenter
                        active: row.fraction >= 0
                        visible: active
                        sourceComponent: ProgressBar {
                            objectName: "downloadProgress"
                            width: 120
                            height: 4
                            from: 0
                            to: 1
                            value: Math.max(0, row.fraction)
                        }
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

            Loader {
                anchors.verticalCenter: parent.verticalCenter
                active: row.downloadedId !== ""
                visible: active
                sourceComponent: LibraryChatButton {
                    onClicked: row.library.startChat(row.downloadedId)
                }
            }

            Loader {
                anchors.verticalCenter: parent.verticalCenter
                active: row.downloadedId === "" && row.hasDownload && !row.failed
                visible: active
                sourceComponent: PressableButton {
                    objectName: "cancelDownload_" + row.repoId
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

                    // The picker exists while the page names this row's repository as the open one, so
                    // opening another row's picker closes this one.
                    Loader {
                        active: row.library.quantPickerRepo === row.repoId
                        sourceComponent: Item {
                            Popover {
                                parent: quantButton
                                x: quantButton.width - width
                                Component.onCompleted: open()
                                onClosed: if (row.library.quantPickerRepo === row.repoId) row.library.closeQuantPicker()
                                contentItem: QuantPickerContent { library: row.library }
                            }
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
