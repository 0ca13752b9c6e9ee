#pragma once

#include "core/CancellationToken.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QCoroTask>
#include <QUrl>
#include <chrono>
#include <optional>

// One short request of the local runtime with its whole answer. The runners, the registry and Hugging Face
// are asked this way: a failure below HTTP is an absent answer, except a cancellation, which is thrown.
namespace LocalHttp {

struct Answer {
    int status = 0;
    QByteArray body;
};

struct Request {
    QUrl url;
    std::chrono::milliseconds timeout;
    QByteArray method = "GET";
    QByteArray body{};
    QList<QPair<QByteArray, QByteArray>> headers{};
};

// The answer; a failure below HTTP is thrown as NetworkError.
QCoro::Task<Answer> fetch(Request request, CancellationToken cancel = {});
// The answer, or nothing on a failure below HTTP; a cancellation is still thrown.
QCoro::Task<std::optional<Answer>> send(Request request, CancellationToken cancel = {});

// The body as a JSON object; nothing when it is none.
std::optional<QJsonObject> jsonObject(const QByteArray &body);

} // namespace LocalHttp
