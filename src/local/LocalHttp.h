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

// A short answer is whole within this many of its request's silence timeouts, however steadily it comes...
inline constexpr int wholeAnswerTimeouts = 4;
// ...and holds no more than this: the largest real ones, a big repository's file list, are a few megabytes.
inline constexpr qsizetype maxAnswerBytes = 32 * 1024 * 1024;

struct Answer {
    int status = 0;
    QByteArray body;
};

struct Request {
    QUrl url;
    std::chrono::milliseconds timeout; // of silence
    QByteArray method = "GET";
    QByteArray body{};
    QList<QPair<QByteArray, QByteArray>> headers{};
};

// The answer; a failure below HTTP is thrown as NetworkError, as is an answer past its size or time.
QCoro::Task<Answer> fetch(Request request, CancellationToken cancel = {});
// The answer, or nothing on a failure below HTTP; a cancellation is still thrown.
QCoro::Task<std::optional<Answer>> send(Request request, CancellationToken cancel = {});

// The body as a JSON object; nothing when it is none.
std::optional<QJsonObject> jsonObject(const QByteArray &body);

} // namespace LocalHttp
