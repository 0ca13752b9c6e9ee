// Regenerate: the last user message of the open chat is answered again. What followed it goes, and its
// agent loop runs anew with the model chosen now; the composer's draft is never sent.

#include "app/ChatViewModel.h"
#include "chat/ChatSend.h"
#include "providers/TypewriterStreamController.h"

#include <QCoroSignal>
#include <algorithm>

void ChatViewModel::regenerate()
{
    regenerateLastPrompt(); // runs on by itself; stopGeneration() cancels it
}

QCoro::Task<void> ChatViewModel::regenerateLastPrompt()
{
    const std::optional<QUuid> chat = m_currentConversationId;
    if (m_isGenerating) {
        // The running send stops first and unwinds in its chat; what its reply received shows at once.
        stopGeneration();
        if (m_typewriter)
            m_typewriter->cancel();
        while (m_isGenerating)
            co_await qCoro(this, &ChatViewModel::isGeneratingChanged);
    } else if (m_generationTask) {
        stopGeneration();
    }
    // The user may have opened another chat, or sent again, while the old send unwound.
    if (m_currentConversationId != chat || m_isGenerating || m_generationTask)
        co_return;

    const QList<ChatMessage> open = messages();
    const auto lastPrompt = std::find_if(open.rbegin(), open.rend(), [](const ChatMessage &m) { return m.isUser; });
    if (lastPrompt == open.rend())
        co_return;

    setGenerationTask(CancellationToken());
    const CancellationToken task = *m_generationTask;
    std::optional<ChatSend> send = prepareSend();
    if (send) {
        setMessages(open.first(open.rend() - lastPrompt));
        saveMessages();
        co_await runAgentLoop(*send);
    }
    if (m_generationTask == task)
        setGenerationTask(std::nullopt);
}
