import QtQuick
import Qt.labs.qmlmodels
import Ovri

// The text of one assistant reply, while it streams and after: its reasoning in a collapsible section,
// then each block of the answer as prose, code, a tool chip or a workspace file card. The blocks come from
// a model that splits the text once per change and reports only the blocks that changed.
Column {
    id: content

    required property string text
    required property bool isTyping
    property string loadingStatusText

    signal openWorkspaceFileRequested(string path)

    objectName: "assistantMessageContent"
    spacing: 12

    ReplyBlockModel {
        id: blocks
        text: content.text
        isTyping: content.isTyping
    }

    readonly property alias answer: blocks.answer

    Loader {
        active: blocks.hasReasoning
        visible: active
        width: content.width
        sourceComponent: ThinkingDisclosure {
            reasoning: blocks.reasoning
            isInProgress: blocks.reasoningInProgress
        }
    }

    Repeater {
        model: blocks
        delegate: DelegateChooser {
            role: "kind"
            DelegateChoice {
                roleValue: "markdown"
                MarkdownBlockView {
                    width: content.width
                }
            }
            DelegateChoice {
                roleValue: "code"
                CodeBlockView {
                    required property bool isStreaming
                    width: content.width
                    showTypingCursor: isStreaming
                }
            }
            DelegateChoice {
                roleValue: "chip"
                ToolActionChip {
                    maximumWidth: content.width
                }
            }
            DelegateChoice {
                roleValue: "fileCard"
                WorkspaceFileCard {
                    width: Math.min(implicitWidth, content.width)
                    onClicked: content.openWorkspaceFileRequested(path)
                }
            }
            DelegateChoice {
                roleValue: "thinking"
                ThinkingIndicator {
                    statusText: "Thinking…"
                }
            }
            DelegateChoice {
                roleValue: "empty"
                Item {
                    visible: false
                }
            }
        }
    }

    Loader {
        active: blocks.showsWaitingIndicator
        visible: active
        sourceComponent: ThinkingIndicator {
            maximumWidth: content.width
            statusText: content.loadingStatusText.length > 0 ? content.loadingStatusText : "Thinking…"
        }
    }
}
