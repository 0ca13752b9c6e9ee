#pragma once

#include "core/CancellationToken.h"
#include "providers/HttpStream.h"

#include <QCoroTask>
#include <chrono>
#include <functional>
#include <memory>

// Sends one prepared request, and sends it again after a short growing wait while the server answers
// with a transient gateway status (502, 503, 504). Any other status, and the last attempt's answer
// whatever its status, goes to the caller; a failure below HTTP is thrown at once, never retried.
namespace TransientHTTPRetry {

struct DataResponse {
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

// The answer's head with its body still to be read as it streams in.
QCoro::Task<std::unique_ptr<HttpStream>> send(HttpRequest request, int maxAttempts, CancellationToken cancel = {});

// The answer with its whole body.
QCoro::Task<DataResponse> sendData(HttpRequest request, int maxAttempts, CancellationToken cancel = {});

// The pause after attempt `attempt` (from 1): 400 ms doubling up to 3200 ms.
std::chrono::milliseconds waitAfterAttempt(int attempt);

// How the pause between attempts is spent; it ends early when `cancel` fires. Tests put a recorder
// in place of the real monotonic timer; returns the wait it replaces.
using Wait = std::function<QCoro::Task<void>(std::chrono::milliseconds, CancellationToken)>;
Wait replaceWait(Wait wait);

} // namespace TransientHTTPRetry
