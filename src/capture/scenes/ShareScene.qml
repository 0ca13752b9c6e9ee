import QtQuick
import Ovri

// The share sheet of a chat over the chat screen.
Rectangle {
    implicitHeight: 560
    color: Theme.colors.backgroundPrimary

    ShareChatSheet {
        conversationId: "7A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"
    }
}
