#pragma once

#include <QByteArray>
#include <QString>

// The bytes the local API server writes: whole responses, the head and chunks of a chunked response, and
// the JSON error document. Every response says "Connection: close"; the cross-origin headers are added only
// when asked for (while clients must present the server's key).
namespace HTTPResponses {

QByteArray whole(const QString &status, const QString &contentType, const QByteArray &body, bool crossOrigin,
                 const QByteArray &extraHeaderLines = {});

// "503 Service Unavailable" with the error document of `message` and a Retry-After of `retryAfterSeconds`:
// the server is there but cannot take the request now, and says when to try again.
QByteArray serviceUnavailable(const QString &message, int retryAfterSeconds, bool crossOrigin);

// {"error":{"message":…,"type":"invalid_request_error"}}
QByteArray errorDocument(const QString &message);

QByteArray chunkedHead(const QString &contentType, bool crossOrigin);

// One chunk of these bytes; empty for no bytes (an empty chunk would end the body).
QByteArray chunk(const QByteArray &payload);

inline QByteArray lastChunk() { return QByteArrayLiteral("0\r\n\r\n"); }

} // namespace HTTPResponses
