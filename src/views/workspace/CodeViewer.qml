import QtQuick
import QtQuick.Controls.Basic
import Ovri

// The read-only, coloured view of the selected file: the line numbers beside the code, one vertical scroll
// for both; long lines never wrap and scroll sideways while the numbers stay. While a reply writes the file a
// blinking cursor follows its end.
Flickable {
    id: viewer

    required property WorkspacePanelModel workspace

    objectName: "codeViewer"
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: Flickable.VerticalFlick
    contentWidth: width
    contentHeight: Math.max(gutter.implicitHeight, codeText.implicitHeight)
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn; visible: viewer.contentHeight > viewer.height }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.backgroundCode
    }

    Text {
        id: gutter
        objectName: "lineNumbers"
        padding: 10
        text: viewer.workspace.gutterText
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignRight
        font: AppFont.systemMono(12)
        color: Theme.colors.codeLineNumber
    }

    Flickable {
        id: sideways
        x: gutter.width
        width: viewer.width - x
        height: viewer.contentHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.HorizontalFlick
        contentWidth: codeText.implicitWidth
        contentHeight: height

        TextEdit {
            id: codeText
            objectName: "codeText"
            topPadding: 10
            bottomPadding: 10
            rightPadding: 16
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.NoWrap
            font: AppFont.systemMono(12)
            color: Theme.colors.textCode
            selectionColor: Qt.rgba(Theme.accentColor.r, Theme.accentColor.g, Theme.accentColor.b, 0.35)
            activeFocusOnTab: false
            Accessible.role: Accessible.StaticText
            Accessible.name: viewer.workspace.selectedPath

            CodeBlockDocument {
                document: codeText.textDocument
                code: viewer.workspace.shownContent
                fileExtension: viewer.workspace.shownExtension
                palette: Theme.colors
            }
        }

        Loader {
            active: viewer.workspace.showsCursor
            sourceComponent: TypingCursor {
                // Laid out again whenever the text or its size changes.
                readonly property rect end: codeText.contentWidth + codeText.contentHeight + codeText.length >= 0
                                            ? codeText.positionToRectangle(codeText.length) : Qt.rect(0, 0, 0, 0)
                x: codeText.x + end.x
                y: codeText.y + end.y
                font: codeText.font
            }
        }
    }
}
