import QtQuick
import Ovri

// The application and its version, update checks, the data folder and a way to write to support.
SettingsPageFrame {
    id: page

    title: "General"

    GeneralSettingsModel { id: model }

    SettingsCard {
        width: parent.width

        Item {
            width: parent.width
            height: about.height + 36

            Row {
                id: about
                x: 18
                y: 18
                spacing: 16

                TavoMark {
                    objectName: "aboutMark"
                    anchors.verticalCenter: parent.verticalCenter
                    size: 44
                }

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4

                    TavoWordmark {
                        objectName: "aboutWordmark"
                        size: 18
                    }
                    OvriText {
                        text: model.tagline
                        font: AppFont.sans(12)
                        color: Theme.colors.textSecondary
                    }
                    OvriText {
                        objectName: "versionLabel"
                        text: "Version " + model.version
                        font: AppFont.mono(11)
                        color: Theme.colors.textTertiary
                    }
                }
            }

            LinkButton {
                objectName: "websiteLink"
                anchors.right: parent.right
                anchors.rightMargin: 18
                anchors.verticalCenter: parent.verticalCenter
                text: model.websiteHost
                onClicked: model.openWebsite()
            }
        }
    }

    SettingsCard {
        width: parent.width

        SettingsSwitchRow {
            objectName: "autoUpdateCheck"
            width: parent.width
            title: "Automatic Update Check"
            detail: "Checks for a newer version on startup, and periodically while Ovri stays open."
            checked: UpdateChecker.isAutoCheckEnabled
            onToggled: (on) => UpdateChecker.isAutoCheckEnabled = on
        }

        SeparatorLine { width: parent.width }

        CardActionRow {
            width: parent.width
            title: "Check for Updates"
            detail: UpdateChecker.lastManualCheckResult !== undefined
                    ? UpdateChecker.lastManualCheckResult
                    : "Check if a newer version of Ovri is available right now."

            OutlinedButton {
                objectName: "checkForUpdatesButton"
                text: "Check for Updates"
                busy: UpdateChecker.isCheckingManually
                enabled: !UpdateChecker.isCheckingManually
                onClicked: UpdateChecker.checkManually()
            }
        }
    }

    SettingsCard {
        width: parent.width

        CardActionRow {
            width: parent.width
            title: "App Data"
            detail: "Downloaded local models and file attachments."
            topAligned: true

            OutlinedButton {
                objectName: "showDataFolderButton"
                symbol: "folder"
                text: PlatformTerms.localized("Show in Finder")
                onClicked: model.revealDataFolder()
            }
        }

        SeparatorLine { width: parent.width }

        Item {
            width: parent.width
            height: Math.max(path.implicitHeight, copyButton.height) + 24

            OvriText {
                id: path
                objectName: "dataFolderPath"
                x: 18
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 36 - copyButton.width - 8
                text: model.dataFolderPath
                font: AppFont.mono(11)
                color: Theme.colors.textTertiary
                elide: Text.ElideMiddle
            }

            PressableButton {
                id: copyButton
                objectName: "copyPathButton"
                anchors.right: parent.right
                anchors.rightMargin: 18
                anchors.verticalCenter: parent.verticalCenter
                text: "Copy path"
                toolTip: "Copy path"
                implicitWidth: 16
                implicitHeight: 16
                contentItem: Item {
                    SymbolIcon {
                        anchors.centerIn: parent
                        symbol: "doc.on.doc"
                        size: 11
                        color: Theme.colors.textTertiary
                    }
                }
                onClicked: model.copyDataFolderPath()
            }
        }
    }

    SettingsCard {
        width: parent.width

        CardActionRow {
            width: parent.width
            title: "Need help?"
            detail: model.supportEmail

            OutlinedButton {
                objectName: "emailSupportButton"
                text: "Email us"
                onClicked: model.emailSupport()
            }
        }
    }
}
