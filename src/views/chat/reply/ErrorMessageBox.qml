import QtQuick
import Ovri

// A reply that failed: a warning sign, "Something went wrong" and the error's text, across the full width.
Rectangle {
    id: box

    required property string content

    objectName: "errorMessage"
    implicitHeight: Math.max(sign.height, texts.implicitHeight) + 24
    radius: 10
    color: Qt.rgba(Theme.colors.destructive.r, Theme.colors.destructive.g, Theme.colors.destructive.b, 0.06)
    border.width: 1
    border.color: Qt.rgba(Theme.colors.destructive.r, Theme.colors.destructive.g, Theme.colors.destructive.b, 0.25)

    SymbolIcon {
        id: sign
        x: 12
        y: 12 + 2
        symbol: "exclamationmark.triangle.fill"
        size: AppFont.bodySize
        color: Theme.colors.destructive
    }

    Column {
        id: texts
        x: sign.x + sign.width + 10
        y: 12
        width: box.width - x - 12
        spacing: 4

        OvriText {
            width: parent.width
            text: "Something went wrong"
            font: AppFont.mono(AppFont.bodySize, Font.DemiBold)
        }
        SelectableText {
            objectName: "errorText"
            width: parent.width
            text: box.content
            font: AppFont.sans(AppFont.secondarySize)
            color: Theme.colors.textSecondary
        }
    }
}
