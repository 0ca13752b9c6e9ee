import QtQuick
import QtQuick.Templates as T
import Ovri

// A layer over the whole window holding the live statistics card in the chosen corner, 12 in from both
// edges. It lies in the window's popup layer, so the card stays in front of the dialogs, the palette and
// the share sheet. Nothing here takes the mouse: every click reaches what lies beneath.
Item {
    id: layer

    readonly property int corner: AppearanceSettings.notificationPosition
    readonly property bool onLeft: corner === AppearanceSettings.NotificationPosition.TopLeft || corner === AppearanceSettings.NotificationPosition.BottomLeft
    readonly property bool onTop: corner === AppearanceSettings.NotificationPosition.TopRight || corner === AppearanceSettings.NotificationPosition.TopLeft

    // The popup layer of this layer's window: asked of this item, which is in the window once shown.
    readonly property Item popupLayer: T.Overlay.overlay

    objectName: "statisticsOverlay"

    Item {
        id: front
        parent: layer.popupLayer
        anchors.fill: parent
        z: layer.z

        StatisticsHUDView {
            x: layer.onLeft ? 12 : front.width - width - 12
            y: layer.onTop ? 12 : front.height - height - 12
        }
    }
}
