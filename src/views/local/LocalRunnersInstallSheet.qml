import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Ovri

// "Install Local Runners": each runner with whether it is installed and, while it is missing, the command
// that installs it with a Copy button. "Check Again" looks for the runners again; the sheet never looks
// by itself.
Sheet {
    id: sheet

    objectName: "installSheet"
    width: 560
    padding: 0

    LocalRunnersModel { id: runners }

    // 620 high, or less in a shorter window: the runners scroll below the header.
    Rectangle {
        objectName: "installSheetContent"
        Layout.fillWidth: true
        implicitHeight: Math.min(620, sheet.maximumHeight)
        color: Theme.colors.backgroundPrimary
        radius: sheet.cardRadius
        clip: true

        Rectangle {
            id: header
            width: parent.width
            height: headerRow.implicitHeight + 32
            color: Theme.colors.backgroundSidebar
            // Round at the top, following the sheet's corners, and square where the runners begin.
            radius: sheet.cardRadius

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: parent.radius
                color: parent.color
            }

            Row {
                id: headerRow
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 10

                OvriText {
                    id: title
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - checkAgain.width - close.width - 20
                    text: "Install Local Runners"
                    font: AppFont.mono(16, Font.DemiBold)
                }

                BorderedButton {
                    id: checkAgain
                    objectName: "installSheetCheckAgain"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Check Again"
                    icon.name: "arrow.clockwise"
                    font: AppFont.mono(11, Font.Medium)
                    onClicked: runners.checkAgain()
                }

                PressableButton {
                    id: close
                    objectName: "installSheetClose"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 26
                    height: 26
                    text: "Close"
                    onClicked: sheet.close()
                    background: Rectangle {
                        radius: 13
                        color: Theme.colors.backgroundSubtle
                    }
                    contentItem: Item {
                        SymbolIcon {
                            anchors.centerIn: parent
                            symbol: "xmark"
                            size: 12
                            color: Theme.colors.textSecondary
                        }
                    }
                }
            }
        }

        Flickable {
            id: runnersScroller
            anchors.top: header.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            contentHeight: column.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                objectName: "installSheetScrollBar"
                policy: runnersScroller.contentHeight > runnersScroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }

            Column {
                id: column
                width: parent.width
                padding: 20
                spacing: 12

                OvriText {
                    width: column.width - 40
                    text: PlatformTerms.localized("Local models run entirely on this Mac — no API key, no internet once they're downloaded. Each one needs its own small runner installed first; pick whichever fits what you want to run.")
                    font: AppFont.sans(12)
                    color: Theme.colors.textSecondary
                    wrapMode: Text.Wrap
                    elide: Text.ElideNone
                }

                Repeater {
                    model: runners.runners

                    delegate: SettingsCard {
                        id: card
                        required property var modelData
                        objectName: "installCard_" + modelData.backend
                        width: column.width - 40

                        Column {
                            width: card.width
                            padding: 16
                            spacing: 12

                            Row {
                                width: parent.width - 32
                                spacing: 10

                                RunnerIconCircle {
                                    anchors.verticalCenter: parent.verticalCenter
                                    symbol: card.modelData.icon
                                    accent: card.modelData.accent
                                }

                                Column {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: parent.width - 42 - pill.width - 18
                                    spacing: 2

                                    OvriText {
                                        text: card.modelData.name
                                        font: AppFont.mono(13, Font.DemiBold)
                                    }

                                    OvriText {
                                        width: parent.width
                                        text: card.modelData.tagline
                                        font: AppFont.sans(11)
                                        color: Theme.colors.textSecondary
                                    }
                                }

                                RunnerStatusPill {
                                    id: pill
                                    anchors.verticalCenter: parent.verticalCenter
                                    isInstalled: card.modelData.installed
                                }
                            }

                            OvriText {
                                width: parent.width - 32
                                visible: !card.modelData.installed
                                text: card.modelData.missingText
                                font: AppFont.sans(11)
                                color: Theme.colors.textTertiary
                                wrapMode: Text.Wrap
                                elide: Text.ElideNone
                            }

                            Row {
                                visible: !card.modelData.installed
                                spacing: 8

                                CommandBox {
                                    anchors.verticalCenter: parent.verticalCenter
                                    command: card.modelData.command
                                    maximumWidth: card.width - 32 - installCopy.width - 8
                                }

                                BorderedButton {
                                    id: installCopy
                                    objectName: "installCopy_" + card.modelData.backend
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: runners.copiedBackend === card.modelData.backend ? "Copied" : "Copy"
                                    onClicked: runners.copyCommand(card.modelData.backend)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
