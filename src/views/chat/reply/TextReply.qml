import QtQuick
import Ovri

// An assistant reply in text: the model's name over it, then its body with footer and actions.
Column {
    id: reply

    required property string content
    required property string modelId
    required property string modelName
    required property bool isActivelyTyping
    property bool showHeader: true
    property bool showFooter: true
    property bool offersRegenerate: true
    property string loadingStatusText
    property string statsCaption

    signal regenerateRequested()
    signal openWorkspaceFileRequested(string path)

    objectName: "textReply"
    spacing: 6

    Loader {
        active: reply.showHeader && reply.modelId.length > 0 && (reply.content.length > 0 || reply.isActivelyTyping)
        visible: active
        sourceComponent: ModelAttributionHeader {
            modelId: reply.modelId
            modelName: reply.modelName
        }
    }

    HoverRevealAssistantBody {
        width: reply.width
        content: reply.content
        isActivelyTyping: reply.isActivelyTyping
        loadingStatusText: reply.loadingStatusText
        statsCaption: reply.statsCaption
        showFooter: reply.showFooter
        offersRegenerate: reply.offersRegenerate
        onRegenerateRequested: reply.regenerateRequested()
        onOpenWorkspaceFileRequested: path => reply.openWorkspaceFileRequested(path)
    }
}
