import QtQuick
import QtQuick.Dialogs
import Ovri

// Where data goes, the always-allow and web-search switches, export, import and deleting everything.
SettingsPageFrame {
    id: page

    title: "Privacy"

    PrivacySettingsModel { id: model }

    SettingsCard {
        width: parent.width

        Column {
            x: 18
            width: parent.width - 36
            topPadding: 18
            bottomPadding: 18
            spacing: 14

            PrivacyRow {
                width: parent.width
                icon: "key.fill"
                title: "Your API key"
                detail: "Stored locally on this device, in your system keyring. It's sent only as an authorization "
                        + "header when you send a message."
            }
            SeparatorLine { width: parent.width }
            PrivacyRow {
                width: parent.width
                icon: "paperplane.fill"
                title: "Messages & attachments"
                detail: PlatformTerms.localized("Sent to whichever provider generates the response — any API "
                                                + "provider, or a local model on this Mac.")
            }
            SeparatorLine { width: parent.width }
            PrivacyRow {
                width: parent.width
                icon: "magnifyingglass"
                title: "Web search"
                detail: model.webSearchDetail
            }
            SeparatorLine { width: parent.width }
            PrivacyRow {
                width: parent.width
                icon: "internaldrive.fill"
                title: "Chat history"
                detail: PlatformTerms.localized("Stored locally on this Mac. This app does not sync it to any server.")
            }
        }
    }

    SettingsCard {
        width: parent.width

        SettingsSwitchRow {
            objectName: "alwaysAllowTools"
            width: parent.width
            icon: "checkmark.shield"
            title: "Always allow tool calls"
            detail: model.alwaysAllow.isEnabled
                    ? "On — code execution and connected plugins (MCP) run without asking each time. Desktop "
                      + "Control always asks, regardless of this setting — it can move your mouse and type on your "
                      + "behalf."
                    : "Off — the model asks before running code (once per chat) and before every plugin tool call."
            detailFont: AppFont.sans(12)
            detailColor: Theme.colors.textSecondary
            horizontalInset: 18
            verticalInset: 18
            checked: model.alwaysAllow.isEnabled
            onToggled: (on) => model.alwaysAllow.isEnabled = on
        }
    }

    SettingsCard {
        width: parent.width

        SettingsSwitchRow {
            objectName: "webSearchEnabled"
            width: parent.width
            icon: "magnifyingglass"
            title: "Let models search the web"
            detail: model.webSearch.isEnabled
                    ? "On — models can search for time-sensitive or current information. See \"Web search\" above "
                      + "for where those queries go."
                    : "Off — models only know what they already learned during training."
            detailFont: AppFont.sans(12)
            detailColor: Theme.colors.textSecondary
            horizontalInset: 18
            verticalInset: 18
            checked: model.webSearch.isEnabled
            onToggled: (on) => model.webSearch.isEnabled = on
        }
    }

    SettingsCard {
        width: parent.width

        OvriText {
            leftPadding: 16
            topPadding: 16
            bottomPadding: 4
            text: "Your data"
            font: AppFont.mono(14, Font.DemiBold)
        }

        OvriText {
            objectName: "privacyResultMessage"
            width: parent.width
            leftPadding: 16
            rightPadding: 16
            bottomPadding: 8
            visible: model.resultMessage !== undefined
            text: model.resultMessage ?? ""
            font: AppFont.mono(12)
            color: Theme.colors.textTertiary
            wrapMode: Text.Wrap
            elide: Text.ElideNone
        }

        DataActionRow {
            objectName: "exportChatsRow"
            width: parent.width
            icon: "square.and.arrow.up"
            title: "Export all chats"
            detail: "Every conversation, as one JSON file."
            buttonTitle: "Export…"
            busy: ChatViewModel.chatFileProgress !== undefined
            onActivated: exportDialog.open()
        }
        SeparatorLine { x: 16; width: parent.width - 32 }
        DataActionRow {
            objectName: "importChatsRow"
            width: parent.width
            icon: "square.and.arrow.down"
            title: "Import chats"
            detail: "Adds chats from a previously-exported file — never overwrites what's already here."
            buttonTitle: "Import…"
            busy: ChatViewModel.chatFileProgress !== undefined
            onActivated: SystemDialogs.open(importDialog)
        }
        SeparatorLine { x: 16; width: parent.width - 32 }
        DataActionRow {
            objectName: "deleteEverythingRow"
            width: parent.width
            icon: "trash"
            title: "Delete all my data"
            detail: PlatformTerms.localized("Removes every conversation and project on this Mac.")
            buttonTitle: "Delete Everything"
            destructive: true
            onActivated: deleteConfirmation.active = true
        }
        Item { width: 1; height: 6 }
    }

    SettingsCard {
        width: parent.width

        Item {
            width: parent.width
            height: policy.implicitHeight + 36

            Column {
                id: policy
                x: 18
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 36 - websiteLink.width - 8
                spacing: 4

                OvriText {
                    text: "Full privacy policy"
                    font: AppFont.mono(14, Font.DemiBold)
                }

                OvriText {
                    width: parent.width
                    text: "For Ovri's complete data and API policies."
                    font: AppFont.sans(12)
                    color: Theme.colors.textSecondary
                    wrapMode: Text.Wrap
                    elide: Text.ElideNone
                }
            }

            LinkButton {
                id: websiteLink
                objectName: "privacyWebsiteLink"
                anchors.right: parent.right
                anchors.rightMargin: 18
                anchors.verticalCenter: parent.verticalCenter
                text: model.websiteHost
                onClicked: model.openWebsite()
            }
        }
    }

    SaveFileDialog {
        id: exportDialog
        title: "Export all chats"
        suggestedFile: model.suggestedExportFile
        onChosen: (file) => model.exportTo(file)
    }

    FileDialog {
        id: importDialog
        title: "Import chats"
        fileMode: FileDialog.OpenFile
        nameFilters: ["JSON files (*.json)"]
        onAccepted: model.importFrom(selectedFile)
    }

    Loader {
        id: deleteConfirmation
        active: false
        sourceComponent: ConfirmationDialog {
            title: "Delete all chats and projects?"
            message: PlatformTerms.localized("This removes every conversation and project on this Mac. It can't be "
                                             + "undone — export first if you want a copy.")
            actionTitle: "Delete Everything"
            visible: true
            onConfirmed: model.deleteEverything()
            onClosed: deleteConfirmation.active = false
        }
    }
}
