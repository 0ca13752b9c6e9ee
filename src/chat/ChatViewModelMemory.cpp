// The memory operations of the chat view model: learning after a send and the backfill over saved chats.
#include "app/ChatViewModel.h"

#include "chat/MemoryBackfill.h"
#include "chat/MemoryLearning.h"
#include "chat/MemoryStore.h"

void ChatViewModel::triggerMemoryExtractionIfNeeded(const std::optional<CustomProviderConfig> &customConfig,
                                                     const std::optional<LocalModelRecord> &localRecord,
                                                     const QString &apiKey, const QString &modelId,
                                                     const QList<ChatMessage> &chatMessages)
{
    // Runs on by itself: nothing waits for it or stops it.
    MemoryLearning::learnFromLastExchange(
        chatMessages, MemoryExtractor::ExtractionRoute::ofSend(customConfig, localRecord, apiKey, modelId),
        MemoryStore::shared());
}

void ChatViewModel::startMemoryBackfill()
{
    if (m_isBackfillingMemory)
        return;
    // The review covers every saved chat: it starts once they are all read.
    if (m_isLoadingConversations) {
        connect(this, &ChatViewModel::conversationsLoaded, this, &ChatViewModel::startMemoryBackfill,
                Qt::SingleShotConnection);
        return;
    }
    std::variant<MemoryExtractor::ExtractionRoute, QString> route = MemoryBackfill::routeFor(m_selectedModel);
    if (const QString *refusal = std::get_if<QString>(&route)) {
        setMemoryBackfillStatus(*refusal);
        return;
    }
    if (m_conversations.isEmpty()) {
        setMemoryBackfillStatus(QStringLiteral("No saved chats yet to learn from."));
        return;
    }
    setIsBackfillingMemory(true);
    setMemoryBackfillCancelRequested(false);
    setMemoryBackfillStatus(QStringLiteral("Starting\u2026"));

    // The run reviews the chats as they are now; later changes do not reach it.
    QCoro::connect(MemoryBackfill::run(
                       m_conversations, std::get<MemoryExtractor::ExtractionRoute>(std::move(route)),
                       MemoryStore::shared(), [this] { return m_memoryBackfillCancelRequested; },
                       [this](const QString &progress) { setMemoryBackfillStatus(progress); }),
                   this, [this](const MemoryExtractor::BackfillResult &result) {
                       setIsBackfillingMemory(false);
                       setMemoryBackfillStatus(MemoryBackfill::backfillSummary(result));
                   });
}

void ChatViewModel::cancelMemoryBackfill()
{
    setMemoryBackfillCancelRequested(true);
}
