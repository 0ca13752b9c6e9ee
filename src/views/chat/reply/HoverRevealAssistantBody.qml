import QtQuick
import Ovri

// A reply's body: its content, and once it is finished, a footer with its statistics caption and its
// actions. The actions fade in while the pointer is anywhere over the body or one of them has the keyboard
// focus, and keep their place while hidden, so the transcript does not move.
Column {
    id: body

    required property string content
    required property bool isActivelyTyping
    property string loadingStatusText
    property string statsCaption
    property bool showFooter: true
    property bool offersRegenerate: true

    signal regenerateRequested()
    signal openWorkspaceFileRequested(string path)

    objectName: "replyBody"
    spacing: 4

    HoverHandler {
        id: hover
    }

    AssistantMessageContentView {
        id: replyContent
        width: body.width
        visible: body.content.length > 0 || body.isActivelyTyping
        text: body.content
        isTyping: body.isActivelyTyping
        loadingStatusText: body.loadingStatusText
        onOpenWorkspaceFileRequested: path => body.openWorkspaceFileRequested(path)
    }

    Loader {
        active: body.showFooter && body.content.length > 0 && !body.isActivelyTyping
        visible: active
        width: body.width
        sourceComponent: Column {
            spacing: 4

            OvriText {
                objectName: "statsCaption"
                visible: body.statsCaption.length > 0
                text: body.statsCaption
                font: AppFont.mono(11)
                color: Theme.colors.textTertiary
            }

            MessageActionsRow {
                id: actions
                // Copy takes the answer without the reasoning.
                content: replyContent.answer
                offersRegenerate: body.offersRegenerate
                opacity: hover.hovered || actions.holdsFocus ? 1 : 0
                Behavior on opacity { OpacityAnimator { duration: 120; easing.type: Easing.OutQuad } }
                onRegenerateRequested: body.regenerateRequested()
            }
        }
    }
}
