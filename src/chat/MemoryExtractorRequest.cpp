// The request side of the memory extractor: one extraction request to the provider kind of the chat.
#include "chat/MemoryExtractor.h"

#include "app/APIKeyStore.h"
#include "local/LocalAIManager.h"
#include "providers/CustomProviderAPIService.h"
#include "providers/HttpStream.h"
#include "providers/NetworkError.h"
#include "providers/StreamLineReader.h"
#include "providers/TavoAPIService.h"
#include "providers/TypewriterStreamController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <exception>

namespace MemoryExtractor {

namespace {

// Local runners take no key; they are sent this placeholder.
const QString localRunnerKey = QStringLiteral("nrhff-pp-ttq");
constexpr int tavoTimeoutSeconds = 30;

// The content of an OpenAI-style stream event, or nothing for any line that carries none.
std::optional<QString> deltaContent(const QString &line)
{
    static const QString prefix = QStringLiteral("data: ");
    const QJsonDocument event = QJsonDocument::fromJson(line.mid(prefix.size()).toUtf8());
    const QJsonValue content = event.object()[QStringLiteral("choices")].toArray().at(0)[QStringLiteral("delta")]
                                   [QStringLiteral("content")];
    if (!content.isString())
        return std::nullopt;
    return content.toString();
}

// Streams along the first route that applies; false when none does (nothing was sent).
QCoro::Task<bool> streamAlong(const ExtractionRoute &route, const QList<HistoryTurn> &history,
                              TypewriterStreamController &typewriter)
{
    if (route.customConfig) {
        const CustomProviderConfig &config = *route.customConfig;
        if (const std::optional<QString> key = APIKeyStore::loadAPIKey(customProviderKeyAccount(config.id))) {
            const QUrl base(config.baseURL, QUrl::StrictMode);
            if (config.baseURL.isEmpty() || !base.isValid())
                co_return false;
            switch (config.format) {
            case APIRequestFormat::openAICompatible:
                co_await CustomProviderAPIService::streamOpenAICompatible(base, *key, route.modelId, history, typewriter,
                                                                          std::nullopt);
                break;
            case APIRequestFormat::anthropicMessages:
                co_await CustomProviderAPIService::streamAnthropicMessages(base, *key, route.modelId, history, typewriter);
                break;
            case APIRequestFormat::googleGemini:
                co_await CustomProviderAPIService::streamGoogleGemini(base, *key, route.modelId, history, typewriter);
                break;
            }
            co_return true;
        }
    }
    if (route.localRecord) {
        const QUrl base = co_await LocalAIManager::shared().ensureReady(*route.localRecord);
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
    if (!customConfig && !localRecord)
        tavoApiKey = apiKey;
    return {std::move(customConfig), std::move(localRecord), std::move(tavoApiKey), modelId};
}

QCoro::Task<std::optional<QString>> requestRaw(QList<HistoryTurn> history, ExtractionRoute route)
{
    QString reply;
    TypewriterStreamController typewriter(false, [&reply](const QString &shown) { reply = shown; });
    bool sent = false;
    try {
        sent = co_await streamAlong(route, history, typewriter);
    } catch (const std::exception &) {
        typewriter.cancel();
        co_return std::nullopt;
    }
    if (!sent)
        co_return std::nullopt;
    typewriter.setStreamFinished(true);
    co_await typewriter.waitUntilCaughtUp();
    if (reply.isEmpty())
        co_return std::nullopt;
    co_return reply;
}

QCoro::Task<void> requestTavoRaw(QString apiKey, QString modelId, QList<HistoryTurn> history,
                                 TypewriterStreamController &typewriter)
{
    QJsonArray messages;
    for (const HistoryTurn &turn : history)
        messages.append(turn.openAICompatibleJSON());
    HttpRequest request;
    request.request = keyedRequest(TavoAPI::endpoint(QStringLiteral("chat/completions")), tavoTimeoutSeconds);
    request.request.setRawHeader("Authorization", "Bearer " + apiKey.toUtf8());
    request.request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.method = "POST";
    request.body = QJsonDocument(QJsonObject{{QStringLiteral("model"), modelId},
                                             {QStringLiteral("messages"), messages},
                                             {QStringLiteral("stream"), true}})
                       .toJson(QJsonDocument::Compact);

    const std::unique_ptr<HttpStream> stream = co_await HttpStream::open(request);
    if (stream->status() != 200)
        throw NetworkError(NetworkError::Kind::BadServerResponse, QStringLiteral("The server's answer was not 200."));

    StreamLineReader reader;
    bool done = false;
    const auto take = [&](const QString &line) {
        if (done || !line.startsWith(QStringLiteral("data: ")))
            return;
        if (QStringView(line).mid(6) == QStringLiteral("[DONE]")) {
            done = true;
            return;
        }
        if (const std::optional<QString> content = deltaContent(line))
            typewriter.append(*content);
    };
    while (!done) {
        const std::optional<QByteArray> piece = co_await stream->readPiece();
        if (!piece) {
            if (const std::optional<QString> last = reader.finish())
                take(*last);
            break;
        }
        for (const QString &line : reader.feed(*piece))
            take(line);
    }
    typewriter.setStreamFinished(true);
}

} // namespace MemoryExtractor
