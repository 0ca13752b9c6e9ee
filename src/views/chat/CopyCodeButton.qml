import QtQuick
import Ovri

// "Copy" puts the code on the clipboard exactly as written; the button then says "Copied" in green for
// a moment.
PressableButton {
    id: button

    required property string code

    readonly property color tint: feedback.copied ? Theme.colors.greenText
                                                  : Qt.rgba(Theme.colors.textPrimary.r, Theme.colors.textPrimary.g, Theme.colors.textPrimary.b, 0.75)

    objectName: "copyCodeButton"
    text: feedback.copied ? qsTr("Copied") : qsTr("Copy")
    onClicked: feedback.copy(button.code)

    CopyFeedback {
        id: feedback
    }

    contentItem: Row {
        spacing: 4

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: feedback.copied ? "checkmark" : "doc.on.doc"
            color: button.tint
            size: 12
        }

        Text {
            objectName: "copyLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: AppFont.mono(12, Font.Medium)
            color: button.tint
        }
    }
}
