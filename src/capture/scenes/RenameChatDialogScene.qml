import QtQuick
import Ovri

DialogBackdrop {
    RenameChatDialog {
        visible: true
        chatTitle: "Weekend trip to Lisbon"
    }
}
