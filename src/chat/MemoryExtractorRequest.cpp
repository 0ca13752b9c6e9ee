// The request side of the memory extractor: one extraction request to the provider kind of the chat.
#include "chat/MemoryExtractor.h"

#include "core/APIKeyStore.h"
#include "local/LocalAIManager.h"
#include "providers/CustomProviderAPIService.h"
#include "providers/HttpStream.h"
#include "providers/NetworkError.h"
#include "providers/ProviderRequests.h"
#include "providers/TavoAPIService.h"
#include "providers/TypewriterStreamController.h"

#include <exception>

namespace MemoryExtractor {

namespace {

// Local runners take no key; they are sent this placeholder.
const QString localRunnerKey = QStringLiteral("nrhff-pp-ttq");
// Applies to the Tavo route alone; the other two routes are given no time limit here.
constexpr int tavoTimeoutSeconds = 30;

// Paces the typing out of replies; the real clock unless one was set.
TypewriterClock *replyClock = nullptr;

// The reply text of one OpenAI-style stream line, or nothing for any line that carries none.
std::optional<QString> deltaContent(QByteArrayView line)
{
    // Each step may come up empty and passes that on, so the caller has a single case to skip.
    const auto event = ProviderRequests::eventObject(line);
    const std::optional<InPlaceJsonValue> delta = event ? ProviderRequests::firstChoiceDelta(event->root()) : std::nullopt;
    return delta ? ProviderRequests::textMember(*delta, QLatin1StringView("content")) : std::nullopt;
}

// Streams along the first route that applies; false when none does (nothing was sent).
QCoro::Task<bool> streamAlong(const ExtractionRoute &route, const QList<HistoryTurn> &history,
                              TypewriterStreamController &typewriter)
{
    // A custom provider without a stored key does not end the search; the next route is tried. A
    // route made by ofSend holds no Tavo key in that case, so unless it also has a local record
    // nothing is sent.
    if (route.customConfig) {
        if (const std::optional<QString> key = APIKeyStore::loadAPIKey(customProviderKeyAccount(route.customConfig->id))) {
            // An empty or unparsable base address throws before anything is sent.
            co_await CustomProviderAPIService::stream(*route.customConfig, *key, route.modelId, history, typewriter,
                                                      std::nullopt);
            co_return true;
        }
    }
    if (route.localRecord) {
        // The base address comes out of this wait, so the runner has to be ready before the
        // request can be built.
        const QUrl base = co_await LocalAIManager::shared().ensureReady(*route.localRecord);
        // The model name is taken from the record here; `route.modelId` plays no part for a local
        // model.
        co_await CustomProviderAPIService::streamOpenAICompatible(base, localRunnerKey, route.localRecord->requestModelId,
                                                                  history, typewriter, std::nullopt);
        co_return true;
    }
    if (route.tavoApiKey) {
        co_await requestTavoRaw(*route.tavoApiKey, route.modelId, history, typewriter);
        co_return true;
    }
    co_return false;
}

} // namespace

ExtractionRoute ExtractionRoute::ofSend(std::optional<CustomProviderConfig> customConfig,
                                        std::optional<LocalModelRecord> localRecord, const QString &apiKey,
                                        const QString &modelId)
{
    std::optional<QString> tavoApiKey;
    // `apiKey` belongs to whichever provider the send used. Were it kept beside a custom provider
    // that has no stored key, streamAlong would fall through and send that provider's key to Tavo.
    if (!customConfig && !localRecord)
        tavoApiKey = apiKey;
    return {std::move(customConfig), std::move(localRecord), std::move(tavoApiKey), modelId};
}

QCoro::Task<std::optional<QString>> requestRaw(QList<HistoryTurn> history, ExtractionRoute route)
{
    QString reply;
    // The callback overwrites `reply` with the text shown so far. It holds a reference, so `reply`
    // is declared first and outlives the typewriter.
    TypewriterStreamController typewriter(false, [&reply](const QString &shown) { reply = shown; },
                                          replyClock ? *replyClock : TypewriterClock::monotonic());
    bool sent = false;
    try {
        // streamAlong takes references; `route`, `history` and `typewriter` live in this
        // coroutine's frame, which stays alive while it waits.
        sent = co_await streamAlong(route, history, typewriter);
    } catch (const std::exception &) {
        // A failed stream gives nothing, even when part of the reply has already reached `reply`.
        typewriter.cancel();
        co_return std::nullopt;
    }
    if (!sent)
        co_return std::nullopt;
    typewriter.setStreamFinished(true);
    // Text may still be waiting to be typed when the stream ends; reading `reply` before this wait
    // could lose its tail.
    co_await typewriter.waitUntilCaughtUp();
    if (reply.isEmpty())
        co_return std::nullopt;
    co_return reply;
}

QCoro::Task<void> requestTavoRaw(QString apiKey, QString modelId, QList<HistoryTurn> history,
                                 TypewriterStreamController &typewriter)
{
    HttpRequest request = ProviderRequests::jsonPost(TavoAPI::endpoint(QStringLiteral("chat/completions")),
                                                     ProviderRequests::chatCompletionBody(modelId, history),
                                                     tavoTimeoutSeconds);
    request.request.setRawHeader("Authorization", "Bearer " + apiKey.toUtf8());

    const std::unique_ptr<HttpStream> stream = co_await HttpStream::open(request);
    // Checked before any line is read, so an error body never reaches the typewriter as reply
    // text.
    if (stream->status() != 200)
        throw NetworkError(NetworkError::Kind::BadServerResponse, QStringLiteral("The server's answer was not 200."));
    co_await stream->readLines([&typewriter](QByteArrayView line) {
        // This end mark is not JSON, so it is caught before the line is parsed. Returning false
        // ends the reading; a line without content returns true and reading goes on.
        if (line == QByteArrayView("data: [DONE]"))
            return false;
        if (const std::optional<QString> content = deltaContent(line))
            typewriter.append(*content);
        return true;
    });
    // Not reached when something above throws; requestRaw then cancels the typewriter instead.
    typewriter.setStreamFinished(true);
}

void setTypewriterClock(TypewriterClock &clock)
{
    // Only the address is kept, so the clock must outlive the requests made after this call. A
    // request already under way keeps the clock its typewriter was built with.
    replyClock = &clock;
}

} // namespace MemoryExtractor
