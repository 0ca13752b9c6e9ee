import QtQuick
import QtQuick.Controls.Basic
import Ovri

// One Hugging Face repository: maker badge, its id (opens its page) over its counts or its download's
// progress, the fit badge, and Chat, Cancel or the download buttons (with the quantisation picker for
// GGUF).
Item {
    id: row

    required property ModelLibraryModel library
    // {id, counts, brand}
    required property var repo
    readonly property var rowState: library.revision, library.hfRowState(repo.id)

    implicitHeight: content.implicitHeight + 22

    Row {
        id: content
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: row.width - 32
        spacing: 12

        ModelOriginBadge {
            anchors.verticalCenter: parent.verticalCenter
            brand: row.repo.brand
            size: 26
        }

        PressableButton {
            id: nameButton
            objectName: "repoName_" + row.repo.id
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - 38 - trailing.width - 12
            text: row.repo.id
            pressFeedback: false
            focusRingRadius: 6
            toolTip: "See " + row.repo.id + "'s model card on " + row.library.huggingFaceHost
            onClicked: row.library.openHuggingFacePage(row.repo.id)

            contentItem: Column {
                spacing: 3

                OvriText {
                    width: nameButton.width
                    text: row.repo.id
                    font: AppFont.mono(12.5, Font.DemiBold)
                }

                Row {
                    width: nameButton.width
                    spacing: 8

                    ProgressBar {
                        objectName: "downloadProgress"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.rowState.fraction >= 0
                        width: 120
                        height: 4
                        from: 0
                        to: 1
                        value: Math.max(0, row.rowState.fraction)
                    }

                    OvriText {
                        objectName: "repoSecondLine"
                        width: parent.width - (row.rowState.fraction >= 0 ? 128 : 0)
                        text: row.rowState.hasState ? row.rowState.status : row.repo.counts
                        font: AppFont.mono(11)
                        color: row.rowState.failed ? Theme.colors.destructive
                             : row.rowState.hasState ? Theme.colors.textSecondary : Theme.colors.textTertiary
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
                active: row.rowState.fit !== null || row.rowState.fitLoading
                sourceComponent: row.rowState.fit !== null ? fitBadge : loadingBadge
            }

            LibraryChatButton {
                anchors.verticalCenter: parent.verticalCenter
                visible: row.rowState.downloadedId !== ""
                onClicked: row.library.startChat(row.rowState.downloadedId)
            }

            PressableButton {
                objectName: "cancelDownload_" + row.repo.id
                anchors.verticalCenter: parent.verticalCenter
                visible: row.rowState.downloadedId === "" && row.rowState.hasState && !row.rowState.failed
                text: "Cancel download"
                toolTip: text
                width: 20
                height: 20
                onClicked: row.library.cancelHFDownload(row.repo.id)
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
                visible: row.rowState.downloadedId === "" && (!row.rowState.hasState || row.rowState.failed)
                spacing: 6

                PressableButton {
                    id: quantButton
                    objectName: "quantButton_" + row.repo.id
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.library.hfFormat === "gguf"
                    width: 26
                    height: 26
                    text: "Choose a quantization"
                    toolTip: text
                    onClicked: row.library.openQuantPicker(row.repo.id)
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
                        onClosed: if (row.library.quantPickerRepo === row.repo.id) row.library.closeQuantPicker()
                        contentItem: Loader {
                            active: popover.visible
                            sourceComponent: QuantPickerContent { library: row.library }
                        }
                    }

                    // At most one picker is open on the page: opening another closes this one.
                    Connections {
                        target: row.library
                        function onQuantPickerChanged() {
                            if (row.library.quantPickerRepo === row.repo.id)
                                popover.open()
                            else
                                popover.close()
                        }
                    }
                }

                LibraryDownloadButton {
                    objectName: "downloadButton_" + row.repo.id
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: row.library.downloadHF(row.repo.id)
                }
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
