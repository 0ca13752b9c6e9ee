import QtQuick
import Ovri

DialogBackdrop {
    DeleteAllChatsDialog {
        visible: true

    }
}
