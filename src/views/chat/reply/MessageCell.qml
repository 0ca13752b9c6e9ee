import QtQuick
import Ovri

// One message of the transcript, drawn as the kind of cell it needs: a tool-results card, the user's
// bubble, an error box, a generated picture or a text reply. The kind and the statistics caption come
// from the message list; the chat screen says whether the message streams, shows a header or a footer.
Item {
    id: cell

    required property string kind
    required property string content
    required property var modelId
    required property var modelName
    required property var attachments
    required property var statsCaption
    property bool isActivelyTyping: false
    property bool showHeader: true
    property bool showFooter: true
    // Only the chat's last reply offers Regenerate, which answers the last prompt again.
    property bool offersRegenerate: true
    property string loadingStatusText
    // A text reply made ahead of time for this message, handed over whole; the cell then makes none.
    property Item adoptedReply: null

    signal regenerateRequested()
    signal openWorkspaceFileRequested(string path)

    readonly property string modelIdText: modelId ? modelId : ""
    readonly property string modelNameText: modelName ? modelName : ""
    // Only the reply being typed shows the line of a model that is loading or a local server that starts.
    readonly property string liveLoadingText: liveLoading.text

    LiveLoadingLine {
        id: liveLoading
        isActivelyTyping: cell.isActivelyTyping
        loadingStatusText: cell.loadingStatusText
    }

    objectName: "messageCell"
    // Screen readers hear a message's text and controls as its own, not as the window's.
    Accessible.role: Accessible.Grouping
    Accessible.name: kind === "user" ? "Your message" : "Reply"
    implicitHeight: adoptedReply ? adoptedReply.implicitHeight : body.item ? body.item.implicitHeight : 0

    // An adopted reply takes the bindings the component below gives the one the cell makes, once the cell
    // has its own values: taken earlier, the reply would be laid out again at no width and then at its own.
    property Item heldReply: null
    property bool made: false
    Component.onCompleted: {
        made = true
        adopt()
    }
    onAdoptedReplyChanged: if (made) adopt()
    function adopt() {
        heldReply?.destroy()
        heldReply = adoptedReply
        const reply = adoptedReply
        if (!reply)
            return
        reply.parent = cell
        reply.width = Qt.binding(() => cell.width)
        reply.content = Qt.binding(() => cell.content)
        reply.modelId = Qt.binding(() => cell.modelIdText)
        reply.modelName = Qt.binding(() => cell.modelNameText)
        reply.isActivelyTyping = Qt.binding(() => cell.isActivelyTyping)
        reply.showHeader = Qt.binding(() => cell.showHeader)
        reply.showFooter = Qt.binding(() => cell.showFooter)
        reply.offersRegenerate = Qt.binding(() => cell.offersRegenerate)
        reply.loadingStatusText = Qt.binding(() => cell.liveLoadingText)
        reply.statsCaption = Qt.binding(() => cell.statsCaption ? cell.statsCaption : "")
        reply.regenerateRequested.connect(cell.regenerateRequested)
        reply.openWorkspaceFileRequested.connect(cell.openWorkspaceFileRequested)
    }
    Component.onDestruction: heldReply?.destroy()

    Loader {
        id: body
        width: cell.width
        sourceComponent: {
            switch (cell.kind) {
            case "user": return userMessage
            case "toolResults":
            case "error":
            case "image": return otherMessage
            default: return cell.adoptedReply ? null : textReply
            }
        }
    }

    Component {
        id: userMessage
        UserMessageBubble {
            content: cell.content
            attachments: cell.attachments
        }
    }

    Component {
        id: otherMessage
        OtherMessageBody {
            kind: cell.kind
            content: cell.content
            attachments: cell.attachments
            showHeader: cell.showHeader
            modelId: cell.modelIdText
            modelName: cell.modelNameText
        }
    }

    Component {
        id: textReply
        TextReply {
            width: cell.width // made at its width: the reply's text is laid out once, not first at no width
            content: cell.content
            modelId: cell.modelIdText
            modelName: cell.modelNameText
            isActivelyTyping: cell.isActivelyTyping
            showHeader: cell.showHeader
            showFooter: cell.showFooter
            offersRegenerate: cell.offersRegenerate
            loadingStatusText: cell.liveLoadingText
            statsCaption: cell.statsCaption ? cell.statsCaption : ""
            onRegenerateRequested: cell.regenerateRequested()
            onOpenWorkspaceFileRequested: path => cell.openWorkspaceFileRequested(path)
        }
    }
}
