/*
 * Repeats a request while the answer is a transient gateway status, pausing through a replaceable
 * wait; sendData() adds reading the whole body to send().
 */
#include "providers/TransientHTTPRetry.h"

#include "providers/CancellableWait.h"

#include <QNetworkReply>
#include <algorithm>

namespace TransientHTTPRetry {
namespace {

bool isRetryable(int status)
{
    return status == 502 || status == 503 || status == 504;
}

Wait &currentWait()
{
    // One wait shared by all senders, so replacing it also affects requests already under way at
    // their next pause.
    static Wait wait = cancellableWait;
    return wait;
}

} // namespace

std::chrono::milliseconds waitAfterAttempt(int attempt)
{
    // Attempts 1 to 4 give 400, 800, 1600 and 3200 ms, and later ones stay at 3200.
    const int doublings = std::clamp(attempt - 1, 0, 3);
    return std::chrono::milliseconds(400 << doublings);
}

Wait replaceWait(Wait wait)
{
    return std::exchange(currentWait(), std::move(wait));
}

QCoro::Task<std::unique_ptr<HttpStream>> send(HttpRequest request, int maxAttempts, CancellationToken cancel)
{
    // A count of zero or less still sends once.
    const int attempts = std::max(maxAttempts, 1);
    for (int attempt = 1;; ++attempt) {
        auto stream = co_await HttpStream::open(request, cancel);
        if (!isRetryable(stream->status()) || attempt == attempts)
            co_return stream;
        stream.reset(); // the body of a transient answer is dropped unread
        co_await currentWait()(waitAfterAttempt(attempt), cancel);
    }
}

QCoro::Task<DataResponse> sendData(HttpRequest request, int maxAttempts, CancellationToken cancel)
{
    auto stream = co_await send(request, maxAttempts, cancel);
    DataResponse response;
    response.status = stream->status();
    response.headers = stream->headers();
    response.body = co_await stream->readAll();
    co_return response;
}

} // namespace TransientHTTPRetry
