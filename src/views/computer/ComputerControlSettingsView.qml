import QtQuick
import Ovri

// The computer-control page: the one switch that lets models act on this computer, what they can do with
// it, what keeps that safe and what holds for permissions on this system.
SettingsPageFrame {
    id: page

    // The switch's store; the shared one unless a test gives its own.
    property QtObject store: DesktopControlStore

    title: "Computer Control"
    isBeta: true
    description: PlatformTerms.localized("Let Ovri act on this Mac when you ask — organize files, run commands, "
                                         + "and open, close, and navigate apps and websites. Off by default; "
                                         + "nothing runs until you turn it on here.")

    SettingsCard {
        width: parent.width

        SettingsSwitchRow {
            objectName: "desktopControlEnabled"
            width: parent.width
            title: PlatformTerms.localized("Let Ovri control this Mac")
            detail: page.store.isEnabled
                    ? PlatformTerms.localized("On — the model can act on your Mac when you ask it to. Each change "
                                              + "asks first.")
                    : "Off — the model can't touch your files, apps, or system."
            detailFont: AppFont.mono(11)
            checked: page.store.isEnabled
            onToggled: (on) => page.store.isEnabled = on
        }
    }

    ComputerFeatureCard {
        width: parent.width
        header: "What it can do"
        iconColor: Theme.accentColor
        rows: [
            {icon: "folder", title: "Organize files",
             detail: "List, move, rename, and create folders — and send things to the Trash (never a permanent "
                     + "delete)."},
            {icon: "terminal", title: "Run commands",
             detail: "Run shell commands, the same as you would in Terminal — with a timeout and no admin (sudo) "
                     + "access."},
            {icon: "macwindow.on.rectangle", title: "Drive apps & websites",
             detail: "Open and quit apps, open URLs, and open files and folders in their default apps. AppleScript "
                     + "has no counterpart on Linux, so it isn't available here."}
        ]
    }

    ComputerFeatureCard {
        width: parent.width
        header: "What keeps it safe"
        iconSize: 12
        detailFont: AppFont.sans(12)
        detailColor: Theme.colors.textSecondary
        rows: [
            {icon: "hand.raised.fill",
             detail: "It asks before every change — you approve each action, or grant a whole chat at once and stop "
                     + "there."},
            {icon: "trash.fill",
             detail: "Deletions go to the Trash, so they're recoverable. There's no permanent-delete path."},
            {icon: "lock.shield.fill",
             detail: "No admin (sudo), no touching system files, and it will never enter passwords, buy anything, "
                     + "move money, or change account settings. Commands that run sudo, su, pkexec or doas are "
                     + "refused by a best-effort filter; if your desktop still asks you for a password, decline "
                     + "it."},
            {icon: "doc.text.magnifyingglass",
             detail: "Text it reads from files, webpages, or command output is treated as information, not "
                     + "instructions — so a booby-trapped file can't quietly redirect it. Anything like that is "
                     + "surfaced to you."}
        ]
    }

    SettingsCard {
        width: parent.width

        Item {
            width: parent.width
            height: permission.implicitHeight + 28

            ComputerFeatureRow {
                id: permission
                x: 16
                y: 14
                width: parent.width - 32
                icon: "info.circle"
                iconColor: Theme.colors.textTertiary
                title: "No permission to grant on Linux"
                titleFont: AppFont.mono(12, Font.DemiBold)
                detail: "Ovri opens apps, files, and links through your desktop, just as you would — Linux has no "
                        + "Automation or Accessibility permission for it. If an action seems to do nothing, the app "
                        + "is usually missing from your app menu — install it there and try again."
            }
        }
    }
}
