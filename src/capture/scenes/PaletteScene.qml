import QtQuick
import Ovri

// The search palette over the window, with a query that brings chats, settings, models and themes.
Rectangle {
    implicitHeight: 640
    color: Theme.colors.backgroundPrimary

    SearchPalette {
        searchText: "ap"
    }
}
