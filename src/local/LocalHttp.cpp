/*
 * Sends one request and gathers its whole answer in memory, within limits on silence, total time
 * and size. send() wraps fetch() and turns its NetworkErrors, cancellations apart, into an absent
 * answer. The HTTP status is handed on unjudged, so callers check it before they give the body to
 * jsonObject().
 */
#include "local/LocalHttp.h"

#include "core/DeadlineStop.h"
#include "providers/HttpStream.h"
#include "providers/NetworkError.h"

#include <QJsonDocument>
#include <QJsonObject>

QCoro::Task<LocalHttp::Answer> LocalHttp::fetch(Request request, CancellationToken cancel)
{
    HttpRequest http{QNetworkRequest(request.url), request.method, request.body};
    http.request.setTransferTimeout(int(request.timeout.count()));
    for (const auto &[name, value] : std::as_const(request.headers))
        http.request.setRawHeader(name, value);
    // Bounds the whole exchange, opening included, where the transfer timeout starts afresh
    // whenever bytes move. A timeout of 5 s gives 5 × 4 = 20 s in all.
    const DeadlineStop stop(cancel, QDeadlineTimer(request.timeout * wholeAnswerTimeouts));
    Answer answer;
    try {
        const std::unique_ptr<HttpStream> stream = co_await HttpStream::open(std::move(http), stop.token());
        answer.status = stream->status();
        answer.body = co_await stream->readAll(maxAnswerBytes);
    } catch (const NetworkError &error) {
        // The deadline stops the stream through the same token as the caller, so both arrive as a
        // cancellation. Without this change of kind, send() would rethrow a late answer as if the
        // caller had cancelled.
        if (error.isCancellation() && stop.expired())
            throw NetworkError(NetworkError::Kind::TimedOut, QStringLiteral("The answer did not end in time."));
        throw;
    }
    co_return answer;
}

QCoro::Task<std::optional<LocalHttp::Answer>> LocalHttp::send(Request request, CancellationToken cancel)
{
    try {
        Answer answer = co_await fetch(std::move(request), std::move(cancel));
        co_return answer;
    } catch (const NetworkError &error) {
        if (error.isCancellation())
            throw;
        co_return std::nullopt;
    }
}

std::optional<QJsonObject> LocalHttp::jsonObject(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // False for an array and also for the null document that a parse error leaves.
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}
