import QtQuick
import Ovri

// One target of the share sheet: a 52-point disc in `textPrimary` (slightly lighter under the pointer)
// with the symbol cut out of it in the background colour, and the caption below. A target may stand in
// for a moment as another symbol and caption (`alternateSymbol`, `alternateLabel` while `showsAlternate`);
// with `animatesSwap` the two crossfade over 0.15 s, otherwise they swap at once.
PressableButton {
    id: target

    property string symbol
    property string label
    property string alternateSymbol
    property string alternateLabel
    property bool showsAlternate: false
    property bool animatesSwap: false

    // How far the alternate has come in, 0 to 1.
    property real swap: showsAlternate ? 1 : 0

    Behavior on swap {
        enabled: target.animatesSwap
        NumberAnimation { duration: 150; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.23, 1, 0.32, 1, 1, 1] }
    }

    text: showsAlternate ? alternateLabel : label
    Accessible.name: text

    contentItem: Column {
        spacing: 8

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 52
            height: 52
            radius: 26
            color: Qt.rgba(Theme.colors.textPrimary.r, Theme.colors.textPrimary.g, Theme.colors.textPrimary.b,
                           target.hovered ? 0.85 : 1)

            SymbolIcon {
                anchors.centerIn: parent
                opacity: 1 - target.swap
                visible: opacity > 0
                symbol: target.symbol
                size: 18
                color: Theme.colors.backgroundPrimary
            }
            SymbolIcon {
                anchors.centerIn: parent
                opacity: target.swap
                visible: opacity > 0
                symbol: target.alternateSymbol
                size: 18
                color: Theme.colors.backgroundPrimary
            }
        }

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            implicitWidth: caption.implicitWidth * (1 - target.swap) + alternateCaption.implicitWidth * target.swap
            implicitHeight: caption.implicitHeight

            OvriText {
                id: caption
                objectName: "shareTargetLabel"
                anchors.centerIn: parent
                opacity: 1 - target.swap
                visible: opacity > 0
                text: target.label
                font: AppFont.mono(12)
                color: Theme.colors.textSecondary
            }
            OvriText {
                id: alternateCaption
                objectName: "shareTargetAlternateLabel"
                anchors.centerIn: parent
                opacity: target.swap
                visible: opacity > 0
                text: target.alternateLabel
                font: AppFont.mono(12)
                color: Theme.colors.textSecondary
            }
        }
    }
}
