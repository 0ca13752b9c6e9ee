#include "providers/ProviderRequests.h"

#include "core/APIClientError.h"
#include "core/Graphemes.h"
#include "providers/CustomProviderAPIService.h"
#include "providers/TypewriterStreamController.h"
#include "stats/StatisticsTracker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace ProviderRequests {

QUrl baseURL(const QString &typed)
{
    const QUrl url(typed, QUrl::StrictMode);
    if (typed.isEmpty() || !url.isValid())
        throw APIClientError::unexpectedResponse(QStringLiteral("\"%1\" isn't a valid base URL.").arg(typed));
    return url;
}

QUrl appendingPath(const QUrl &base, const QString &path)
{
    QUrl url = base;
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
    return status >= 400 && status <= 422 && message.toLower().contains(QLatin1String("tool"));
}

std::optional<QString> textMember(const InPlaceJsonValue &object, QLatin1StringView key)
{
    return object[key].string();
}

std::optional<QString> reasoningText(const InPlaceJsonValue &deltaOrMessage)
{
    if (auto reasoning = textMember(deltaOrMessage, QLatin1StringView("reasoning_content")))
        return reasoning;
    return textMember(deltaOrMessage, QLatin1StringView("reasoning"));
}

std::unique_ptr<InPlaceJson> eventObject(QByteArrayView line)
{
    constexpr QByteArrayView prefix("data: ");
    if (!line.startsWith(prefix))
        return nullptr;
    auto event = std::make_unique<InPlaceJson>(line.sliced(prefix.size()), InPlaceJson::InvalidUtf8::Replace);
    if (!event->root().isObject())
        return nullptr;
    return event;
}

std::optional<InPlaceJsonValue> firstChoiceDelta(const InPlaceJsonValue &event)
{
    const InPlaceJsonValue choices = event[QLatin1StringView("choices")];
    if (!choices.isArray() || choices.isEmptyArray() || !choices.everyElementIsObject())
        return std::nullopt;
    const InPlaceJsonValue delta = choices.at(0)[QLatin1StringView("delta")];
    return delta.isObject() ? std::optional(delta) : std::nullopt;
}

void throwIfErrorEvent(const InPlaceJsonValue &event)
{
    if (event[QLatin1StringView("error")].isObject())
        throw APIClientError::unexpectedResponse(
            CustomProviderAPIService::readErrorBody(QJsonDocument(event.toObject()).toJson(QJsonDocument::Compact)));
}

void show(TypewriterStreamController &typewriter, const QString &text)
{
    typewriter.append(text);
    StatisticsTracker::shared().recordGeneratedCharacters(Graphemes::count(text));
}

QCoro::Task<void> streamTextEvents(HttpRequest request, TypewriterStreamController &typewriter,
                                   std::function<TextEvent(const InPlaceJsonValue &event)> read, CancellationToken cancel)
{
    auto reply = co_await HttpStream::open(std::move(request), std::move(cancel));
    if (reply->status() != 200) {
        const QString message = co_await CustomProviderAPIService::readErrorBody(*reply);
        throw APIClientError::httpError(reply->status(), message);
    }

    bool shownText = false;
    co_await reply->readLines([&](QByteArrayView line) {
        const auto event = eventObject(line);
        if (!event)
            return true;
        const InPlaceJsonValue root = event->root();
        throwIfErrorEvent(root);
        const TextEvent reading = read(root);
        if (reading.text) {
            show(typewriter, *reading.text);
            shownText = true;
        }
        return !reading.endsReply;
    });
    if (!shownText)
        throw APIClientError::emptyResponse();
}

} // namespace ProviderRequests
