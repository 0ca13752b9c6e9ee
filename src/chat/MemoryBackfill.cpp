/*
 * Asks a model for the facts in past conversations and stores them. routeFor() yields either the
 * way to reach the selected model or a sentence telling the user what is missing. run() takes such
 * a route and sends the transcripts one after another, each prompt carrying the facts stored by
 * then, so later chats build on earlier ones. backfillSummary() puts the result of run() into
 * words.
 */
#include "chat/MemoryBackfill.h"

#include "core/APIKeyStore.h"
#include "chat/MemoryStore.h"
#include "local/LocalAIManager.h"
#include "providers/CustomProviderStore.h"

namespace MemoryBackfill {

namespace {

const QString tavoKeyAccount = QStringLiteral("tavodevs-api-key");

QString factCount(int count)
{
    return QStringLiteral("%1 new fact%2").arg(count).arg(count == 1 ? QString() : QStringLiteral("s"));
}

// Notices memory being turned off while a run goes on.
class MemorySwitchWatch {
public:
    explicit MemorySwitchWatch(MemoryStore &store)
        : m_connection(QObject::connect(&store, &MemoryStore::isEnabledChanged, [this, &store] {
              // The flag is never cleared, so turning memory off and on again during a run still
              // ends it.
              if (!store.isEnabled())
                  m_turnedOff = true;
          }))
    {
    }
    ~MemorySwitchWatch() { QObject::disconnect(m_connection); }
    // The connected lambda holds the address of this one object. A copy would never have its own
    // flag set, and its destructor would cut the original's connection.
    MemorySwitchWatch(const MemorySwitchWatch &) = delete;
    MemorySwitchWatch &operator=(const MemorySwitchWatch &) = delete;

    bool turnedOff() const { return m_turnedOff; }

private:
    bool m_turnedOff = false;
    QMetaObject::Connection m_connection;
};

} // namespace

std::variant<MemoryExtractor::ExtractionRoute, QString> routeFor(const QString &selectedModel)
{
    if (selectedModel.isEmpty())
        return QStringLiteral("Pick a model in the chat first \u2014 backfill uses whichever one is currently selected.");

    MemoryExtractor::ExtractionRoute route;
    route.modelId = selectedModel;
    // The order decides the route: a custom provider's model first, then a local one, and any
    // other name is taken for a Tavo model.
    route.customConfig = CustomProviderStore::shared().config(selectedModel);
    if (route.customConfig) {
        if (!APIKeyStore::loadAPIKey(customProviderKeyAccount(route.customConfig->id)))
            return QStringLiteral("No API key saved for ") + route.customConfig->displayName()
                + QStringLiteral(" \u2014 add one in Settings first.");
        return route;
    }
    // A local model is returned without looking for a key.
    route.localRecord = LocalAIManager::shared().record(selectedModel);
    if (route.localRecord)
        return route;
    route.tavoApiKey = APIKeyStore::loadAPIKey(tavoKeyAccount);
    if (!route.tavoApiKey)
        return QStringLiteral("Add your Tavo API key first, or switch to a model that already has one.");
    return route;
}

// The store is held by reference across every wait, so it must outlive the task; the other
// arguments are taken by value.
QCoro::Task<MemoryExtractor::BackfillResult> run(QList<Conversation> conversations,
                                                 MemoryExtractor::ExtractionRoute route, MemoryStore &store,
                                                 std::function<bool()> stopRequested,
                                                 std::function<void(const QString &)> reportProgress)
{
    QStringList transcripts;
    for (const Conversation &conversation : std::as_const(conversations)) {
        QString transcript = MemoryExtractor::transcript(conversation);
        // Conversations with an empty transcript are dropped here and do not count towards the
        // total.
        if (!transcript.isEmpty())
            transcripts << std::move(transcript);
    }

    const MemorySwitchWatch memorySwitch(store);
    MemoryExtractor::BackfillResult result;
    result.totalCount = int(transcripts.size());
    for (const QString &transcript : std::as_const(transcripts)) {
        // Tested before each request only, so one already under way is still awaited.
        if (stopRequested() || memorySwitch.turnedOff() || store.isFull())
            break;
        const QList<HistoryTurn> history{
            {QStringLiteral("system"), MemoryExtractor::backfillSystemPrompt, {}},
            {QStringLiteral("user"), MemoryExtractor::backfillPrompt(transcript, store.factTexts()), {}},
        };
        const std::optional<QString> reply = co_await MemoryExtractor::requestRaw(history, route);
        const QStringList facts = reply ? MemoryExtractor::parseFacts(*reply) : QStringList();
        // Memory may have been turned off during the wait above; the facts of that reply are then
        // dropped.
        if (!facts.isEmpty() && !memorySwitch.turnedOff()) {
            const qsizetype before = store.memories().size();
            store.addExtracted(facts);
            // Counts how far the store grew, not what was parsed: if 5 facts come back and the
            // store grows by 3, the count rises by 3.
            result.learnedCount += int(store.memories().size() - before);
        }
        // A chat whose request brought no reply counts as reviewed as well, so the two counts
        // differ only when the loop was left early.
        ++result.reviewedCount;
        reportProgress(QStringLiteral("Reviewed %1 of %2 chats \u2014 %3 so far\u2026")
                           .arg(result.reviewedCount)
                           .arg(result.totalCount)
                           .arg(factCount(result.learnedCount)));
    }
    // Without any transcripts this compares 0 with 0, so the run counts as done and not as
    // stopped.
    result.stoppedEarly = result.reviewedCount != result.totalCount;
    co_return result;
}

QString backfillSummary(const MemoryExtractor::BackfillResult &result)
{
    if (result.stoppedEarly && result.reviewedCount < result.totalCount)
        return QStringLiteral("Stopped after %1 of %2 chats \u2014 learned %3.")
            .arg(result.reviewedCount)
            .arg(result.totalCount)
            .arg(factCount(result.learnedCount));
    return QStringLiteral("Done \u2014 reviewed %1 chat%2, learned %3.")
        .arg(result.reviewedCount)
        .arg(result.reviewedCount == 1 ? QString() : QStringLiteral("s"))
        .arg(factCount(result.learnedCount));
}

} // namespace MemoryBackfill
