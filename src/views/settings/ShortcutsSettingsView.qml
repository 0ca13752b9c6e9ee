import QtQuick
import Ovri

// The keyboard shortcuts of the application, for reference: nothing here binds or changes a key.
SettingsPageFrame {
    title: "Keyboard Shortcuts"

    ShortcutsCard {
        width: parent.width
        title: "Application"
        rows: [["New chat", "⌘N"], ["Search chats", "⌘K"], ["Toggle sidebar", "⌘\\"]]
    }

    ShortcutsCard {
        width: parent.width
        title: "Chat"
        rows: [["Send message", "⏎"], ["New line", "⇧⏎"]]
    }
}
