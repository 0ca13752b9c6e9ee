#pragma once

#include "core/CancellationToken.h"
#include "providers/CoroutineWakeup.h"
#include "server/HTTPRequestParser.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <chrono>

class QTcpSocket;

// One accepted connection of the local API server: reads one request off the socket (within the size caps
// and the time limit for a complete request), then carries its one response and closes. Bytes sent after a
// complete request are never read. Main thread only.
class LocalAPIConnection : public QObject {
    Q_OBJECT
public:
    // Takes the socket over; reading starts at once. A request not complete within `timeLimit` of acceptance
    // drops the connection.
    LocalAPIConnection(QTcpSocket *socket, std::chrono::milliseconds timeLimit);
    ~LocalAPIConnection() override;

    // Whether the connection is still reading its request (no response has started).
    bool isReadingRequest() const { return m_reading; }
    // Cancelled once the client has gone (or the connection was dropped) before the response ended.
    CancellationToken clientGone() const { return m_clientGone; }

    // Whether responses carry the cross-origin headers.
    void setCrossOriginHeaders(bool send) { m_crossOrigin = send; }

    // The response writers; each connection gets exactly one response: one writeResponse (or
    // writeErrorResponse), or beginChunkedResponse, any number of awaited sendChunkedBytes, endChunkedResponse.
    void writeResponse(const QString &status, const QString &contentType, const QByteArray &body);
    void writeErrorResponse(const QString &status, const QString &message);
    void beginChunkedResponse(const QString &contentType);
    // Returns once the chunk has left the socket's buffer or the client has gone.
    QCoro::Task<void> sendChunkedBytes(QByteArray payload);
    void endChunkedResponse();

    // Drops the connection at once, without a response.
    void abort();

signals:
    void requestReady(const ParsedHTTPRequest &request);
    // The socket has closed, whatever the reason; emitted once.
    void closed();

private:
    void read();
    void write(const QByteArray &bytes);
    void finishResponse();
    void socketClosed();

    QTcpSocket *m_socket;
    QByteArray m_buffer;
    QTimer m_requestTimer;
    bool m_reading = true;
    bool m_sentContinue = false;
    bool m_crossOrigin = false;
    bool m_closed = false;
    CancellationToken m_clientGone;
    CoroutineWakeup m_sendProgress;
};
