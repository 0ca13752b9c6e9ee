/*
 * Turns the last exchange of a chat into stored facts with one model request.
 * learnFromLastExchange first checks that the store may and can take facts, then picks the
 * exchange, builds the system and user turns, waits for the reply and hands the parsed facts to
 * the store. The store belongs to the caller and can change or go away during the wait, so its
 * state is checked again afterwards.
 */
#include "chat/MemoryLearning.h"

#include "chat/MemoryStore.h"

#include <QPointer>
#include <algorithm>

namespace MemoryLearning {

namespace {

struct Exchange {
    QString userText;
    QString replyText;
};

// The last user message and the reply that ends the chat (an error line counts; tool results do not).
std::optional<Exchange> lastExchange(const QList<ChatMessage> &messages)
{
    const auto user = std::find_if(messages.rbegin(), messages.rend(), [](const ChatMessage &m) { return m.isUser; });
    // The newest user message decides: when it is empty the search does not go back to an earlier
    // one.
    if (user == messages.rend() || user->content.isEmpty())
        return std::nullopt;
    const auto reply = std::find_if(messages.rbegin(), messages.rend(),
                                    [](const ChatMessage &m) { return !m.isUser && !m.toolResult(); });
    if (reply == messages.rend() || reply->content.isEmpty())
        return std::nullopt;
    return Exchange{user->content.text(), reply->content.text()};
}

} // namespace

QCoro::Task<void> learnFromLastExchange(QList<ChatMessage> messages, MemoryExtractor::ExtractionRoute route,
                                        MemoryStore &store)
{
    if (!store.isEnabled() || !store.isAutoLearnEnabled() || store.isFull())
        co_return;
    const std::optional<Exchange> exchange = lastExchange(messages);
    if (!exchange || exchange->userText.trimmed().isEmpty())
        co_return;
    const QList<HistoryTurn> history{
        {QStringLiteral("system"), MemoryExtractor::exchangeSystemPrompt, {}},
        {QStringLiteral("user"), MemoryExtractor::buildPrompt(exchange->userText, exchange->replyText, store.factTexts()),
         {}},
    };
    // Becomes null if the store is destroyed during the wait, so after it the store is reached
    // through this pointer and not through the reference.
    const QPointer<MemoryStore> stillThere(&store);
    const std::optional<QString> reply = co_await MemoryExtractor::requestRaw(history, std::move(route));
    // Room is not checked again here, because addExtracted stops by itself once the store is full.
    if (!reply || !stillThere || !stillThere->isEnabled())
        co_return;
    const QStringList facts = MemoryExtractor::parseFacts(*reply);
    if (!facts.isEmpty())
        stillThere->addExtracted(facts);
}

} // namespace MemoryLearning
