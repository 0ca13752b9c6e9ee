#pragma once

#include "core/CancellationToken.h"
#include "providers/CoroutineWakeup.h"
#include "server/HTTPRequestParser.h"
#include "server/RequestMemoryBudget.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <memory>

class StreamSocket;

// One accepted connection of the local API server: reads one request off the socket (within the size caps,
// the memory all connections may hold together and the time limit for a complete request), then carries its
// one response and closes. Bytes sent after a complete request are never read. A client that ends its input
// after a whole request still gets the answer; one whose request is incomplete when its input ends is dropped
// without one. A header block that can never be read is answered 400 as soon as that shows; a TLS hello is
// dropped at once. Main thread only.
class LocalAPIConnection : public QObject {
    Q_OBJECT
public:
    // Takes the socket over; reading starts at once. A request not complete within `timeLimit` of acceptance
    // drops the connection; one that would make the connections together hold more than `memory` allows is
    // refused.
    LocalAPIConnection(StreamSocket *socket, std::chrono::milliseconds timeLimit,
                       std::shared_ptr<RequestMemoryBudget> memory);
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

    // Answers a connection still reading its request that the server has no room for it ("503 Service
    // Unavailable" with Retry-After), and ends it; what the client still sends is read and dropped. Where web
    // pages may call, the answer waits for the header block (within the time limit): a preflight is answered
    // "204 No Content" with the cross-origin headers.
    void turnAway();
    // Drops the connection at once, without a response.
    void abort();

signals:
    void requestReady(const ParsedHTTPRequest &request);
    // The socket has closed, whatever the reason; emitted once.
    void closed();

private:
    void read();
    void answerTurnedAwayOnceKnown();
    void inputEnded();
    void stopReading();
    void write(const QByteArray &bytes);
    void finishResponse();
    void socketClosed();

    StreamSocket *m_socket;
    HTTPRequestReader m_reader;
    std::shared_ptr<RequestMemoryBudget> m_memory;
    qint64 m_memoryTaken = 0;
    QTimer m_requestTimer;
    bool m_reading = true;
    bool m_turningAway = false; // the server has no room: its answer is given once the request is known enough
    bool m_sentContinue = false;
    bool m_crossOrigin = false;
    bool m_closed = false;
    CancellationToken m_clientGone;
    CoroutineWakeup m_sendProgress;
};
