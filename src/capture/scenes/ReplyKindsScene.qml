import QtQuick
import Ovri

// Every kind of message cell and its parts, in the states that matter.
Rectangle {
    id: scene

    readonly property string fence: "```"

    color: Theme.colors.backgroundPrimary
    implicitHeight: cells.implicitHeight + 48

    Column {
        id: cells
        x: 24
        y: 24
        width: scene.width - 48
        spacing: 20

        UserMessageBubble {
            width: parent.width
            content: "Can you build me a small Flask app with a stylesheet, and run it?"
            colored: false
        }
        UserMessageBubble {
            width: parent.width
            content: "The same, in the accent colour."
            colored: true
        }

        // A finished cloud reply with collapsed reasoning, chips, a file card and its statistics caption.
        TextReply {
            width: parent.width
            modelId: "gpt-4o"
            modelName: "GPT-4o"
            isActivelyTyping: false
            statsCaption: "250 tok · 50 tok/s"
            content: "<think>The user wants a Flask app. I will write app.py, then run it.</think>\n"
                + "Here is the app.\n" + scene.fence + "ovri:write path=app.py\nfrom flask import Flask\n"
                + "app = Flask(__name__)\n" + scene.fence + "\n" + scene.fence + "ovri:run path=app.py\n"
                + scene.fence + "\nDone — it serves on port 5000."
        }

        // A local reply with its reasoning open.
        Column {
            width: parent.width
            spacing: 6
            ThinkingDisclosure {
                width: parent.width
                reasoning: "Check the stylesheet path first.\nThen edit the colour of the header."
                isInProgress: false
                isExpanded: true
            }
            HoverRevealAssistantBody {
                width: parent.width
                content: "The header is blue now."
                isActivelyTyping: false
                statsCaption: "Ran locally · Ollama · 250 tok · 50 tok/s · loaded in 3.2s · 4.1 GB in memory"
            }
        }

        // Chips of every tool kind: running (top) and done.
        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                model: [
                    { symbol: "play.fill", label: "Run app.py" },
                    { symbol: "pencil", label: "Edit static/style.css" },
                    { symbol: "eye", label: "Read README.md" },
                    { symbol: "list.bullet", label: "List files" },
                    { symbol: "bolt.horizontal.circle", label: "GitHub · create_issue", logoName: "github" },
                    { symbol: "magnifyingglass", label: "Search: flask static files" },
                    { symbol: "list.bullet", label: "ovri:computer" }
                ]
                delegate: Column {
                    required property var modelData
                    spacing: 6
                    ToolActionChip { symbol: modelData.symbol; label: modelData.label; logoName: modelData.logoName ?? ""; isStreaming: true }
                    ToolActionChip { symbol: modelData.symbol; label: modelData.label; logoName: modelData.logoName ?? ""; isStreaming: false }
                }
            }
        }

        Row {
            spacing: 12
            WorkspaceFileCard { path: "templates/index.html"; symbol: "globe"; subtitle: "Writing… 12 lines"; isStreaming: true }
            WorkspaceFileCard { path: "static/style.css"; symbol: "paintbrush"; subtitle: "24 lines · Open in workspace"; isStreaming: false }
        }

        ToolResultsCard {
            width: Math.min(implicitWidth, parent.width)
            content: "[Tool results — automated, not written by the user]\n\n### app.py\nexit code: 0\n * Serving Flask app\n\n"
                + "### static/style.css\nOK — replaced 1 block\n\n### README.md\n# Flask demo"
        }
        ToolResultsCard {
            width: Math.min(implicitWidth, parent.width)
            expanded: true
            content: "[Preview runtime errors — captured from the live preview of this workspace]\n"
                + "TypeError: undefined is not a function\nReferenceError: app is not defined"
        }

        ErrorMessageBox {
            width: parent.width
            content: "The server answered 401: the API key was not accepted."
        }

        GeneratedImageBubble {
            width: parent.width
            content: "A lighthouse at dusk"
            // Stored by the scene's set-up.
            attachments: [{ id: "6b1f1f0e-2f4c-4c43-9a55-5f0f4d2a7c11", fileName: "sunset.png", kind: "image",
                            storedFileName: "reply-kinds-sunset.png" }]
        }

        Row {
            spacing: 10
            ContextUsageBadge { usedTokens: 200; limitTokens: 1000 }
            ContextUsageBadge { usedTokens: 800; limitTokens: 1000 }
            ContextUsageBadge { usedTokens: 950; limitTokens: 1000 }
        }

        Row {
            spacing: 14
            ProviderBadge { brand: "tavo"; size: 40 }
            ProviderBadge { brand: "openAI"; size: 40 }
            ProviderBadge { brand: "anthropic"; size: 40 }
            ProviderBadge { brand: "reka"; size: 40 }
            ProviderBadge { brand: "groq"; size: 40; customImage: "qrc:/resources/logos/tavo-mark.svg" }
            BrandLogoView { brand: "openAI"; size: 40 }
            BrandLogoView { brand: "xAI"; size: 40 }
            BrandLogoView { brand: "kimi"; size: 40 }
            BrandLogoView { brand: "zhipu"; size: 40 }
        }
    }
}
