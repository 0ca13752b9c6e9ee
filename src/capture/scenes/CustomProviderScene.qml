import QtQuick
import Ovri

// The page of a custom connection with 500 model ids, favourites and nicknames, on the window's background.
Rectangle {
    implicitHeight: 900
    color: Theme.colors.backgroundPrimary

    CustomProviderDetailPage {
        anchors.fill: parent
        connectionId: "5C0A1F2E-8B7D-4E3A-9C61-2D4F8E7A1B90"
    }
}
