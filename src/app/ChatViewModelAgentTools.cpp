/*
 * Runs the agent tools for one reply text against this chat. A context object built for that
 * single run gives the executor a fixed conversation id and message list, while activity text and
 * confirmations go through to the live view model and console text goes to the shared workspace
 * runner. Context and executor live in the coroutine's frame, so both last until the awaited run
 * ends.
 */
#include "app/ChatViewModel.h"

#include "agent/AgentToolContext.h"
#include "agent/AgentToolExecutor.h"
#include "workspace/WorkspaceRunner.h"

namespace {

// The chat as one call of the tool executor sees it: the send's conversation and the messages before the
// reply, both taken when the call starts.
class ChatToolContext final : public AgentToolContext {
public:
    ChatToolContext(ChatViewModel &chat, std::optional<QUuid> conversationId, QList<ChatMessage> messagesBeforeReply)
        : m_chat(chat), m_conversationId(conversationId), m_messagesBeforeReply(std::move(messagesBeforeReply))
    {
    }

    std::optional<QUuid> conversationId() const override { return m_conversationId; }
    QList<ChatMessage> messagesBeforeReply() const override { return m_messagesBeforeReply; }
    void setAgentActivityText(const std::optional<QString> &text) override { m_chat.setAgentActivityText(text); }
    void appendConsoleStatus(const QString &text) override
    {
        WorkspaceRunner::shared().appendRaw(WorkspaceRunner::ChunkKind::status, text);
    }
    void appendConsoleError(const QString &text) override
    {
        WorkspaceRunner::shared().appendRaw(WorkspaceRunner::ChunkKind::standardError, text);
    }
    ConfirmationGates &confirmationGates() override { return m_chat.confirmationGates(); }

private:
    ChatViewModel &m_chat;
    const std::optional<QUuid> m_conversationId;
    const QList<ChatMessage> m_messagesBeforeReply;
};

} // namespace

QCoro::Task<std::optional<AgentToolRun>> ChatViewModel::executeAgentTools(QString replyText)
{
    QList<ChatMessage> before = messages();
    // removeLast() needs a non-empty list; a chat without messages passes on an empty one.
    if (!before.isEmpty())
        before.removeLast(); // the reply itself
    ChatToolContext context(*this, m_currentConversationId, std::move(before));
    AgentToolExecutor executor(context);
    // Copied out of the member, so the run keeps this token even if m_generationTask changes
    // meanwhile; with no task set, a default token takes its place.
    const CancellationToken cancellation = m_generationTask.value_or(CancellationToken());
    co_return co_await executor.executeAgentTools(std::move(replyText), cancellation);
}
