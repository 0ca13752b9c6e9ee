/*
 * Builds request addresses and bodies for the provider clients, and hands reply text to the
 * typewriter and the statistics. streamTextEvents() is a complete turn: it opens the request,
 * turns a failed status into an exception and gives the events to the caller's `read`. A
 * ReplyTextFeed carries the text found there on to show(), which keeps typewriter and statistics
 * in step.
 */
#include "providers/ProviderRequests.h"

#include "core/APIClientError.h"
#include "core/Graphemes.h"
#include "core/QuotedAddress.h"
#include "providers/CustomProviderAPIService.h"
#include "providers/ReplyTextFeed.h"
#include "providers/TypewriterStreamController.h"
#include "stats/StatisticsTracker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace ProviderRequests {

QUrl baseURL(const QString &typed)
{
    const QUrl url(typed, QUrl::StrictMode);
    if (typed.isEmpty() || !url.isValid()) {
        throw APIClientError::unexpectedResponse(
            QStringLiteral("\"%1\" isn't a valid base URL.").arg(QuotedAddress::of(typed)));
    }
    return url;
}

QUrl appendingPath(const QUrl &base, const QString &path)
{
    QUrl url = base;
    // Read decoded and set decoded again below, so a literal percent sign isn't taken for an
    // escape. "/v1" and "/v1/" both give "/v1/chat/completions" for "chat/completions".
    QString joined = base.path(QUrl::FullyDecoded);
    if (!joined.endsWith(u'/'))
        joined += u'/';
    url.setPath(joined + path, QUrl::DecodedMode);
    return url;
}

HttpRequest jsonPost(const QUrl &url, const QJsonObject &body, int timeoutSeconds)
{
    HttpRequest request{keyedRequest(url, timeoutSeconds), "POST", QJsonDocument(body).toJson(QJsonDocument::Compact)};
    request.request.setRawHeader("Content-Type", "application/json");
    request.leastBytesPerTimeout = leastBytesPerTimeout;
    return request;
}

QJsonObject chatCompletionBody(const QString &modelId, const QList<HistoryTurn> &history,
                               const std::optional<NativeToolConfig> &nativeTools)
{
    QJsonArray messages;
    for (const HistoryTurn &turn : history)
        messages.append(turn.openAICompatibleJSON());
    QJsonObject body{{"model", modelId}, {"messages", messages}, {"stream", true}};
    if (nativeTools)
        body.insert("tools", nativeTools->tools);
    return body;
}

bool refusesTools(int status, const QString &message)
{
    // A 400 with "Tools are not supported" passes, as the text is compared in lower case; a 500
    // with the same words doesn't.
    return status >= 400 && status <= 422 && message.toLower().contains(QLatin1String("tool"));
}

void show(TypewriterStreamController &typewriter, const QString &text)
{
    show(typewriter, text, Graphemes::count(text));
}

void show(TypewriterStreamController &typewriter, const QString &text, qsizetype graphemes)
{
    typewriter.append(text);
    StatisticsTracker::shared().recordGeneratedCharacters(graphemes);
}

QCoro::Task<void> streamTextEvents(HttpRequest request, TypewriterStreamController &typewriter,
                                   std::function<TextEvent(const InPlaceJsonValue &event)> read, CancellationToken cancel)
{
    auto reply = co_await HttpStream::open(std::move(request), std::move(cancel));
    if (reply->status() != 200) {
        const HttpStream::BodyStart answer = co_await reply->readErrorAnswer();
        throw APIClientError::httpError(reply->status(), CustomProviderAPIService::readErrorBody(answer.bytes), answer.cut);
    }

    bool shownText = false;
    ReplyTextFeed feed(typewriter);
    const ReplyTextFeed::Output output = feed.output();
    // The captures by reference hold because this coroutine waits here until the reading is over.
    co_await feed.readLines(*reply, [&](QByteArrayView line) {
        const auto event = eventObject(line);
        if (!event)
            return true;
        const InPlaceJsonValue root = event->root();
        // An error event throws before `read` sees it.
        throwIfErrorEvent(root);
        const TextEvent reading = read(root);
        if (reading.text) {
            output(*reading.text, true);
            shownText = true;
        }
        // Looked at after the output, so text in the event that ends the reply is still shown.
        return !reading.endsReply;
    });
    // Reached after a 200 answer has ended normally, so a body without any text still fails
    // visibly.
    if (!shownText)
        throw APIClientError::emptyResponse();
}

} // namespace ProviderRequests
