/*
 * Streams one chat turn from an OpenAI-style server into the typewriter. The request goes out with
 * retries, and an answer other than 200 becomes either a repeat without tools or an exception. A
 * 200 body runs line by line through the reader, whose text reaches the typewriter through the
 * feed.
 */
#include "core/APIClientError.h"
#include "providers/CustomProviderAPIService.h"
#include "providers/OpenAIStreamReader.h"
#include "providers/ProviderRequests.h"
#include "providers/ReplyTextFeed.h"
#include "providers/TransientHTTPRetry.h"

namespace CustomProviderAPIService {

QCoro::Task<void> streamOpenAICompatible(QUrl base, QString apiKey, QString modelId, QList<HistoryTurn> history,
                                         TypewriterStreamController &typewriter,
                                         std::optional<NativeToolConfig> nativeTools, CancellationToken cancel)
{
    const QJsonObject body = ProviderRequests::chatCompletionBody(modelId, history, nativeTools);
    HttpRequest request = ProviderRequests::jsonPost(ProviderRequests::appendingPath(base, "chat/completions"), body);
    request.request.setRawHeader("Authorization", "Bearer " + apiKey.toUtf8());

    auto reply = co_await TransientHTTPRetry::send(request, 5, cancel);
    if (reply->status() != 200) {
        const HttpStream::BodyStart answer = co_await reply->readErrorAnswer();
        const QString message = readErrorBody(answer.bytes);
        // The repeat passes std::nullopt for the tools, so this branch can't be taken again and
        // the recursion ends after one step. Nothing has been shown yet.
        if (nativeTools && ProviderRequests::refusesTools(reply->status(), message)) {
            // The model or server does not take tools: the same turn once more without them.
            co_await streamOpenAICompatible(base, apiKey, modelId, history, typewriter, std::nullopt, cancel);
            co_return;
        }
        throw APIClientError::httpError(reply->status(), message, answer.cut);
    }

    ReplyTextFeed feed(typewriter);
    OpenAIStreamReader reader(feed.output(), nativeTools);
    co_await feed.readLines(*reply, [&reader](QByteArrayView line) { return reader.handleLine(line); });
    // finish() may still write text, so it runs after the last line, also when no [DONE] came.
    if (!reader.finish())
        throw APIClientError::emptyResponse();
}

} // namespace CustomProviderAPIService
