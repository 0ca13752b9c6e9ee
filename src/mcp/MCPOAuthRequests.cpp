/*
 * Sends one HTTP request and gathers its status, WWW-Authenticate header and, if wanted, its body
 * into an Answer. exchange() passes the status on without judging it; jsonObject() turns down what
 * is not 2xx, and bodyText() makes the same body fit for an error message.
 */
#include "mcp/MCPOAuthRequests.h"

#include "core/DeadlineStop.h"
#include "providers/NetworkError.h"

#include <QJsonDocument>
#include <QStringDecoder>

namespace MCPOAuthRequests {

QCoro::Task<Answer> exchange(HttpRequest request, bool readBody)
{
    // One deadline of 2 * 60 = 120 seconds spans both opening and reading, so a server that keeps
    // trickling bytes and never falls silent is still cut off.
    const DeadlineStop stop{CancellationToken(), QDeadlineTimer(std::chrono::seconds(wholeAnswerSeconds))};
    try {
        QCoro::Task<std::unique_ptr<HttpStream>> opening = HttpStream::open(std::move(request), stop.token());
        const std::unique_ptr<HttpStream> reply = co_await std::move(opening);
        Answer answer{reply->status(), {}, reply->header("WWW-Authenticate")};
        if (!readBody)
            co_return answer;
        QCoro::Task<QByteArray> reading = reply->readAll(maxAnswerBytes);
        answer.body = co_await std::move(reading);
        co_return answer;
    } catch (const NetworkError &error) {
        // The deadline acts by cancelling, so its expiry arrives as a cancellation and is retold
        // as a timeout; other errors pass unchanged.
        if (error.isCancellation() && stop.expired())
            throw NetworkError(NetworkError::Kind::TimedOut, QStringLiteral("The server did not finish its answer in time."));
        throw;
    }
}

HttpRequest post(const QUrl &url, const QByteArray &contentType, const QByteArray &body)
{
    HttpRequest request{keyedRequest(url, timeoutSeconds), "POST", body};
    request.request.setRawHeader("Content-Type", contentType);
    return request;
}

std::optional<QJsonObject> jsonObject(const Answer &answer)
{
    if (answer.status < 200 || answer.status > 299)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(answer.body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

QString bodyText(const QByteArray &body)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(body);
    return decoder.hasError() ? QStringLiteral("unknown error") : text;
}

} // namespace MCPOAuthRequests
