#pragma once

#include "providers/HttpStream.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <optional>

// The HTTP exchanges of the sign-in: one request, its whole (small) answer.
namespace MCPOAuthRequests {

inline constexpr int timeoutSeconds = 60; // of silence
// An answer still coming after this long, however steadily, is not waited for.
inline constexpr int wholeAnswerSeconds = 2 * timeoutSeconds;
// Metadata documents, registration and token answers are small; a server sending more is not read on.
inline constexpr qsizetype maxAnswerBytes = 1024 * 1024;

struct Answer {
    int status = 0;
    QByteArray body;
    QByteArray wwwAuthenticate;
};

// Never follows a redirect to another origin. Throws the transport's NetworkError. Without `readBody` only
// the head is read (an answer that streams needs no waiting for).
QCoro::Task<Answer> exchange(HttpRequest request, bool readBody = true);

// A POST of `body` with the given Content-Type.
HttpRequest post(const QUrl &url, const QByteArray &contentType, const QByteArray &body);

// The answer's body when it is a 2xx answer holding a JSON object.
std::optional<QJsonObject> jsonObject(const Answer &answer);

// The answer's body as the user is shown it: its UTF-8 text, or "unknown error" when it is not UTF-8.
QString bodyText(const QByteArray &body);

} // namespace MCPOAuthRequests
