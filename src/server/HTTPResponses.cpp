/*
 * Assembles the bytes of HTTP/1.1 answers. A reply known in full goes through whole(), which
 * states its length; a streamed one starts with chunkedHead() and continues with the output of
 * chunk() for each payload. Both heads announce that the connection closes afterwards, and add the
 * cross-origin lines on request.
 */
#include "server/HTTPResponses.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace HTTPResponses {
namespace {

QByteArray crossOriginLines()
{
    return QByteArrayLiteral("Access-Control-Allow-Origin: *\r\n"
                             "Access-Control-Allow-Headers: *\r\n"
                             "Access-Control-Allow-Methods: GET, POST, OPTIONS\r\n");
}

} // namespace

QByteArray whole(const QString &status, const QString &contentType, const QByteArray &body, bool crossOrigin,
                 const QByteArray &extraHeaderLines)
{
    // Extra header lines must each bring their own CR LF, since the next header or the blank line
    // follows them directly.
    QByteArray bytes = "HTTP/1.1 " + status.toUtf8() + "\r\nContent-Type: " + contentType.toUtf8() +
                       "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" +
                       extraHeaderLines;
    if (crossOrigin)
        bytes += crossOriginLines();
    return bytes + "\r\n" + body;
}

QByteArray serviceUnavailable(const QString &message, int retryAfterSeconds, bool crossOrigin)
{
    return whole(QStringLiteral("503 Service Unavailable"), QStringLiteral("application/json"), errorDocument(message),
                 crossOrigin, "Retry-After: " + QByteArray::number(retryAfterSeconds) + "\r\n");
}

QByteArray errorDocument(const QString &message)
{
    const QJsonObject error{{QStringLiteral("message"), message},
                            {QStringLiteral("type"), QStringLiteral("invalid_request_error")}};
    return QJsonDocument(QJsonObject{{QStringLiteral("error"), error}}).toJson(QJsonDocument::Compact);
}

QByteArray chunkedHead(const QString &contentType, bool crossOrigin)
{
    QByteArray bytes = "HTTP/1.1 200 OK\r\nContent-Type: " + contentType.toUtf8() +
                       "\r\nCache-Control: no-cache\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n";
    if (crossOrigin)
        bytes += crossOriginLines();
    return bytes + "\r\n";
}

QByteArray chunk(const QByteArray &payload)
{
    // A chunk of size 0 marks the end of a chunked body, so an empty payload must send nothing.
    if (payload.isEmpty())
        return {};
    // The size is written in hexadecimal: 26 bytes are announced as "1a".
    return QByteArray::number(payload.size(), 16) + "\r\n" + payload + "\r\n";
}

} // namespace HTTPResponses
