#pragma once
// A local API server on a free loopback port over private stores, and a raw HTTP client that talks to it
// the way any program on the machine would.

#include "local/LocalFixture.h"
#include "providers/CustomProviderStore.h"
#include "providers/ModelPreferencesStore.h"
#include "providers/ProviderLogoStore.h"
#include "server/LocalAPIServer.h"
#include "support/ScriptedHttpServer.h"
#include "support/TavoServiceOnLoopback.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>
#include <optional>
#include <sys/socket.h>

// One response as the client received it.
struct RawResponse {
    QByteArray head;
    QByteArray body; // chunked bodies decoded
    bool closed = false;

    int status() const { return head.mid(9, 3).toInt(); }
    bool hasHeader(const QByteArray &line) const { return head.contains("\r\n" + line + "\r\n"); }
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    QString errorMessage() const { return json().value("error").toObject().value("message").toString(); }
    // The "data: " payloads of an event-stream body, in order.
    QList<QByteArray> events() const
    {
        QList<QByteArray> payloads;
        for (const QByteArray &event : body.split('\n'))
            if (event.startsWith("data: "))
                payloads << event.mid(6);
        return payloads;
    }
};

inline QByteArray decodeChunked(const QByteArray &bytes)
{
    QByteArray body;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype lineEnd = bytes.indexOf("\r\n", at);
        if (lineEnd < 0)
            break;
        const qsizetype size = bytes.mid(at, lineEnd - at).toLongLong(nullptr, 16);
        if (size == 0)
            break;
        body += bytes.mid(lineEnd + 2, size);
        at = lineEnd + 2 + size + 2;
    }
    return body;
}

// How a client ends its part of an exchange once the request is written.
enum class AfterRequest {
    keepSending, // its sending side stays open
    endInput,    // it shuts down its sending side, as `nc -N` and many scripts do, and goes on reading
};

// Sends `request` on a fresh connection and reads until the server closes it (or `limitMs` passes).
inline RawResponse exchange(quint16 port, const QByteArray &request, int limitMs = 20000,
                            AfterRequest after = AfterRequest::keepSending)
{
    QTcpSocket socket;
    QSignalSpy closed(&socket, &QTcpSocket::disconnected);
    QByteArray received;
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] { received += socket.readAll(); });
    socket.connectToHost(QHostAddress::LocalHost, port);
    socket.write(request);
    if (after == AfterRequest::endInput) {
        // The system takes the bytes whether or not the server has read them yet.
        if (!socket.waitForConnected(limitMs) || !socket.waitForBytesWritten(limitMs))
            qFatal("the request could not be sent");
        ::shutdown(int(socket.socketDescriptor()), SHUT_WR);
    }
    const bool ended = closed.count() > 0 || closed.wait(limitMs);
    received += socket.readAll();
    RawResponse response;
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    response.head = received.left(headEnd + 2);
    response.body = received.mid(headEnd + 4);
    if (response.hasHeader("Transfer-Encoding: chunked"))
        response.body = decodeChunked(response.body);
    response.closed = ended;
    return response;
}

inline QByteArray requestBytes(const QByteArray &method, const QByteArray &path, const QByteArray &body = {},
                               const QList<QByteArray> &extraHeaders = {})
{
    QByteArray bytes = method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const QByteArray &header : extraHeaders)
        bytes += header + "\r\n";
    if (!body.isEmpty() || method == "POST")
        bytes += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    return bytes + "\r\n" + body;
}

// The server over private settings, keys, providers, model preferences and local runtime (whose runners are
// found only in the fixture's own bin folder). The Tavo service, which every model listing also asks, is a
// loopback stand-in (unscripted, it answers 404), so no answer waits on the outside network.
struct LocalAPIServerFixture : LocalFixture {
    ScriptedHttpServer tavo;
    TavoServiceOnLoopback tavoOnLoopback{tavo.url("/v1")};
    ProviderLogoStore logos{environment.dataHome() + QStringLiteral("/logos")};
    CustomProviderStore customProviders{*defaults, environment.credentials(), logos, environment.dataHome()};
    ModelPreferencesStore preferences{*defaults};
    std::optional<QString> requiredKey; // none: no key required
    LocalAPIServer server{LocalAPIServices{[this] { return requiredKey; }, customProviders, preferences, *manager,
                                           *defaults}};

    LocalAPIServerFixture() { server.start(freeLoopbackPort()); }

    quint16 port() const { return server.listeningPort(); }
    RawResponse send(const QByteArray &request) { return exchange(port(), request); }
};
