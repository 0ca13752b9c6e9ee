import QtQuick
import Ovri

// A layer over the whole window holding the live statistics card in the chosen corner, 12 in from both
// edges. Nothing here takes the mouse: every click reaches what lies beneath.
Item {
    id: layer

    readonly property int corner: AppearanceSettings.notificationPosition
    readonly property bool onLeft: corner === AppearanceSettings.NotificationPosition.TopLeft || corner === AppearanceSettings.NotificationPosition.BottomLeft
    readonly property bool onTop: corner === AppearanceSettings.NotificationPosition.TopRight || corner === AppearanceSettings.NotificationPosition.TopLeft

    objectName: "statisticsOverlay"

    StatisticsHUDView {
        x: layer.onLeft ? 12 : layer.width - width - 12
        y: layer.onTop ? 12 : layer.height - height - 12
    }
}
