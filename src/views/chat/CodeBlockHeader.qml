import QtQuick
import Ovri

// The header of a code block: the fence's language as written ("code" without one) and the copy button.
Item {
    id: header

    required property string language
    required property string code

    implicitHeight: label.implicitHeight + 20

    // Rounded at the top only: a square strip covers the lower corners.
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.colors.backgroundCodeHeader
    }
    Rectangle {
        width: parent.width
        height: 12
        anchors.bottom: parent.bottom
        color: Theme.colors.backgroundCodeHeader
    }

    Text {
        id: label
        objectName: "codeLanguage"
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, copyButton.x - 8 - x)
        elide: Text.ElideRight
        text: header.language.length > 0 ? header.language : "code"
        textFormat: Text.PlainText
        font: AppFont.mono(12, Font.Medium)
        color: Theme.colors.textSecondary
    }

    CopyCodeButton {
        id: copyButton
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        code: header.code
    }
}
