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

std::optional<QString> textMember(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

std::optional<QString> reasoningText(const QJsonObject &deltaOrMessage)
{
    if (auto reasoning = textMember(deltaOrMessage, "reasoning_content"))
        return reasoning;
    return textMember(deltaOrMessage, "reasoning");
}

std::optional<QJsonObject> eventObject(QByteArrayView line)
{
    constexpr QByteArrayView prefix("data: ");
    if (!line.startsWith(prefix))
        return std::nullopt;
    const QByteArrayView payload = line.sliced(prefix.size());
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromRawData(payload.data(), payload.size()), &error);
    if (error.error == QJsonParseError::IllegalUTF8String)
        document = QJsonDocument::fromJson(QString::fromUtf8(payload).toUtf8());
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<QJsonObject> firstChoiceDelta(const QJsonObject &event)
{
    const QJsonArray choices = event.value(QLatin1String("choices")).toArray();
    if (choices.isEmpty() || !std::all_of(choices.begin(), choices.end(), [](const QJsonValue &c) { return c.isObject(); }))
        return std::nullopt;
    const QJsonValue delta = choices.first().toObject().value(QLatin1String("delta"));
    return delta.isObject() ? std::optional(delta.toObject()) : std::nullopt;
}

void throwIfErrorEvent(const QJsonObject &event)
{
    if (event.value(QLatin1String("error")).isObject())
        throw APIClientError::unexpectedResponse(
            CustomProviderAPIService::readErrorBody(QJsonDocument(event).toJson(QJsonDocument::Compact)));
}

void show(TypewriterStreamController &typewriter, const QString &text)
{
    typewriter.append(text);
    StatisticsTracker::shared().recordGeneratedCharacters(Graphemes::count(text));
}

QCoro::Task<void> streamTextEvents(HttpRequest request, TypewriterStreamController &typewriter,
                                   std::function<TextEvent(const QJsonObject &event)> read, CancellationToken cancel)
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
        throwIfErrorEvent(*event);
        const TextEvent reading = read(*event);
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
