// What a model sees of the chat: the system turns built afresh for every request, then the chat's
// messages as turns with their roles, texts and pictures.

#include "app/ChatViewModel.h"
#include "chat/ChatSend.h"
#include "chat/HistoryImages.h"
#include "chat/MemoryStore.h"
#include "chat/WebSearchStore.h"
#include "chat/WebSearchTool.h"
#include "computer/DesktopControlStore.h"
#include "computer/DesktopControlTool.h"
#include "mcp/MCPConnectionStore.h"
#include "providers/HistoryTurn.h"
#include "providers/ModelCatalog.h"
#include "providers/NativeToolConfig.h"

#include <QDateTime>
#include <algorithm>

namespace {
HistoryTurn systemTurn(const QString &text)
{
    return HistoryTurn{QStringLiteral("system"), text, {}};
}
} // namespace

// The order of the appends is the order in which the model reads the blocks. A source with no
// text, or one that is switched off, adds no turn, so the list can be empty. The stores are read
// on each call, so a setting changed between two rounds of a send shows in the next request.
QList<HistoryTurn> ChatViewModel::systemPromptHistory() const
{
    QList<HistoryTurn> turns;
    if (const QString instructions = m_customInstructions.trimmed(); !instructions.isEmpty())
        turns.append(systemTurn(instructions));
    if (const auto facts = MemoryStore::shared().systemTurnText())
        turns.append(systemTurn(*facts));
    if (const auto mcpTools = MCPConnectionStore::shared().agentInstructionBlock())
        turns.append(systemTurn(*mcpTools));
    // The only place where the model learns today's date.
    if (WebSearchStore::shared().isEnabled())
        turns.append(systemTurn(WebSearchTool::agentInstructionBlock(QDateTime::currentDateTime())));
    if (DesktopControlStore::shared().isEnabled())
        turns.append(systemTurn(DesktopControlTool::agentInstructionBlock()));
    return turns;
}

// Both parameters are references held across a suspension, so the caller must keep them alive
// until the task ends. requestHistory does: its message list lives in its own coroutine frame and
// it awaits each turn at once.
QCoro::Task<HistoryTurn> ChatViewModel::historyTurn(const ChatMessage &message, const QString &modelId) const
{
    // Tool results and preview errors go to the model as if the user had written them.
    const QString role = message.isUser || message.toolResult() ? QStringLiteral("user") : QStringLiteral("assistant");
    // The empty list passed here makes apiContent name every attachment, so a model without vision
    // still learns which files came with the message.
    if (message.attachments.isEmpty() || !ModelCatalog::supportsVision(modelId))
        co_return HistoryTurn{role, apiContent(message, {}), {}};
    HistoryImages::Encoded encoded;
    encoded = co_await HistoryImages::encodeInBackground(m_attachmentStore, message.attachments);
    co_return HistoryTurn{role, apiContent(message, encoded.sentImages), encoded.images};
}

// Attachments that did not go out as pictures are named after the text. With the text "Look", a
// sent a.png and an unsent b.pdf, the result is "Look", a blank line, then "[Attached: b.pdf]".
QString ChatViewModel::apiContent(const ChatMessage &message, const QList<MessageAttachment> &sentImages)
{
    const QString text = message.content.text().trimmed();
    QList<MessageAttachment> named;
    for (const MessageAttachment &attachment : message.attachments) {
        // Compared by id, because two attachments may share a file name.
        const bool sent = std::any_of(sentImages.begin(), sentImages.end(),
                                      [&](const MessageAttachment &image) { return image.id == attachment.id; });
        if (!sent)
            named.append(attachment);
    }
    // Without this return, a message whose pictures were all sent would end in an empty
    // "[Attached: ]".
    if (named.isEmpty())
        return text;
    const QString fallback = attachmentFallbackText(named);
    return text.isEmpty() ? fallback : text + QStringLiteral("\n\n") + fallback;
}

QString ChatViewModel::attachmentFallbackText(const QList<MessageAttachment> &attachments)
{
    QStringList names;
    for (const MessageAttachment &attachment : attachments)
        names.append(attachment.fileName);
    return QStringLiteral("[Attached: ") + names.join(QStringLiteral(", ")) + QStringLiteral("]");
}

std::optional<NativeToolConfig> ChatViewModel::mergedNativeTools()
{
    const std::optional<NativeToolConfig> mcp = mcpNativeToolConfig(MCPConnectionStore::shared());
    QJsonArray tools = mcp ? mcp->tools : QJsonArray();
    if (WebSearchStore::shared().isEnabled())
        tools.append(WebSearchTool::nativeDefinition());
    if (DesktopControlStore::shared().isEnabled()) {
        for (const QJsonValue &definition : DesktopControlTool::nativeDefinitions())
            tools.append(definition);
    }
    if (tools.isEmpty())
        return std::nullopt;
    // The web search and desktop definitions join the tool list only; the name map is passed on as
    // the MCP config gave it, or empty without one.
    return NativeToolConfig{tools, mcp ? mcp->nameMap : QHash<QString, NativeToolTarget>()};
}

QCoro::Task<QList<HistoryTurn>> ChatViewModel::requestHistory(const ChatSend &send) const
{
    QList<HistoryTurn> history = systemPromptHistory();
    // The last message is the turn's own reply, still empty.
    const QList<ChatMessage> chat = sendChatMessages(send);
    // The list is a copy, so messages added or a chat switched during the awaits do not alter this
    // request. With four messages i runs from 0 to 2; with none the loop is skipped and only the
    // system turns go out.
    for (qsizetype i = 0; i + 1 < chat.size(); ++i) {
        HistoryTurn turn = co_await historyTurn(chat.at(i), send.modelId);
        history.append(std::move(turn));
    }
    co_return history;
}
