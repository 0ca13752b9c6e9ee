import QtQuick
import Ovri

// A message that is neither the user's nor a text reply: a tool-results card, an error box or a generated
// picture. Kept apart from the cell, which makes the two common kinds: every cell carries the means to
// make each kind it may show.
Loader {
    id: body

    required property string kind
    required property string content
    required property var attachments
    required property bool showHeader
    required property string modelId
    required property string modelName

    sourceComponent: kind === "toolResults" ? toolResults : kind === "error" ? errorMessage : imageReply

    Component {
        id: toolResults
        Item {
            implicitHeight: card.implicitHeight
            ToolResultsCard {
                id: card
                width: Math.min(implicitWidth, body.width)
                content: body.content
            }
        }
    }

    Component {
        id: errorMessage
        ErrorMessageBox {
            content: body.content
        }
    }

    Component {
        id: imageReply
        Column {
            objectName: "imageReply"
            spacing: 6
            Loader {
                active: body.showHeader && body.modelId.length > 0
                visible: active
                sourceComponent: ModelAttributionHeader {
                    modelId: body.modelId
                    modelName: body.modelName
                }
            }
            GeneratedImageBubble {
                width: body.width
                content: body.content
                attachments: body.attachments
            }
        }
    }
}
