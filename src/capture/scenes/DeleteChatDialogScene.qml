import QtQuick
import Ovri

DialogBackdrop {
    DeleteChatDialog {
        visible: true
        chatTitle: "Weekend trip to Lisbon: trains, museums and where to eat"
    }
}
