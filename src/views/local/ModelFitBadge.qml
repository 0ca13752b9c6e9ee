import QtQuick
import Ovri

// Whether a download fits this computer: the verdict's symbol and headline in its colour (green, amber,
// or `destructive` when too big, each made readable on the capsule) on a capsule of that colour at 14 %, the
// detail as its tooltip.
Capsule {
    id: badge

    // {verdict, symbol, headline, detail}
    required property var fit
    readonly property color tint: fit.verdict === "comfortable" ? FixedColors.systemGreen
                                : fit.verdict === "tight" ? FixedColors.amber : Theme.colors.destructive
    readonly property color ink: fit.verdict === "comfortable" ? Theme.colors.greenText
                               : fit.verdict === "tight" ? Theme.colors.amberText : Theme.colors.destructive

    objectName: "fitBadge"
    implicitWidth: row.implicitWidth + 14
    implicitHeight: row.implicitHeight + 6
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.14)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: badge.fit.symbol
            size: 9
            color: badge.ink
        }

        OvriText {
            anchors.verticalCenter: parent.verticalCenter
            objectName: "fitBadgeText"
            text: badge.fit.headline
            font: AppFont.mono(10.5, Font.Medium)
            color: badge.ink
        }
    }

    HoverHandler { id: hover }

    Loader {
        active: hover.hovered
        sourceComponent: Item {
            OvriToolTip {
                parent: badge
                visible: true
                text: badge.fit.detail
            }
        }
    }
}
