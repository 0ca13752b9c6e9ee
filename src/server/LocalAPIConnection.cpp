#include "server/LocalAPIConnection.h"

#include "platform/StreamSocket.h"
#include "server/HTTPResponses.h"

#include <algorithm>

LocalAPIConnection::LocalAPIConnection(StreamSocket *socket, std::chrono::milliseconds timeLimit,
                                       std::shared_ptr<RequestMemoryBudget> memory)
    : m_socket(socket), m_memory(std::move(memory))
{
    m_socket->setParent(this);
    connect(m_socket, &StreamSocket::readyRead, this, &LocalAPIConnection::read);
    connect(m_socket, &StreamSocket::inputEnded, this, &LocalAPIConnection::inputEnded);
    connect(m_socket, &StreamSocket::closed, this, &LocalAPIConnection::socketClosed);
    connect(m_socket, &StreamSocket::bytesWritten, this, [this] { m_sendProgress.notify(); });
    // A request must be complete within the limit from the moment of acceptance, however slowly it trickles.
    m_requestTimer.setSingleShot(true);
    connect(&m_requestTimer, &QTimer::timeout, this, &LocalAPIConnection::abort);
    m_requestTimer.start(timeLimit);
}

LocalAPIConnection::~LocalAPIConnection()
{
    // The socket may report its end while it is destroyed; nothing of this half-destroyed object hears it.
    disconnect(m_socket, nullptr, this, nullptr);
    delete m_socket;
    m_memory->giveBack(m_memoryTaken);
    m_clientGone.cancel();
}

void LocalAPIConnection::read()
{
    if (!m_reading)
        return;
    m_reader.feed(m_socket->takeReceived());
    using State = HTTPRequestParser::Result::State;
    const HTTPRequestParser::Result &result = m_reader.result();
    if (result.state == State::NotHTTP) {
        abort(); // a TLS client could not read a plain answer; it hears at once that there is none
        return;
    }
    if (m_turningAway) {
        answerTurnedAwayOnceKnown();
        return;
    }
    if (result.state != State::Refused) {
        // The request's bytes count against what all connections may hold together until it is answered.
        const qint64 more = m_reader.heldBytes() - m_memoryTaken;
        if (more > 0 && !m_memory->take(more)) {
            stopReading();
            writeErrorResponse(QStringLiteral("503 Service Unavailable"),
                               QStringLiteral("The server is reading too many large requests at once. Try again in a moment."));
            return;
        }
        m_memoryTaken += std::max<qint64>(more, 0);
    }
    switch (result.state) {
    case State::Incomplete:
        if (result.headerComplete && !m_sentContinue &&
            result.request.header(QStringLiteral("expect")).compare(u"100-continue", Qt::CaseInsensitive) == 0) {
            m_sentContinue = true;
            m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        }
        return;
    case State::Refused:
        stopReading();
        writeErrorResponse(result.status, QStringLiteral("The request is too large or not framed as this server reads it."));
        return;
    case State::Complete:
        stopReading();
        emit requestReady(m_reader.takeRequest());
        return;
    case State::NotHTTP:
        return;
    }
}

void LocalAPIConnection::inputEnded()
{
    // The client has sent all it will: a request still incomplete can never be answered. One that is whole is
    // answered all the same.
    if (m_reading)
        abort();
}

void LocalAPIConnection::stopReading()
{
    m_reading = false;
    m_requestTimer.stop();
    m_socket->setReading(false);
}

void LocalAPIConnection::write(const QByteArray &bytes)
{
    if (!m_closed && !bytes.isEmpty())
        m_socket->write(bytes);
}

void LocalAPIConnection::writeResponse(const QString &status, const QString &contentType, const QByteArray &body)
{
    write(HTTPResponses::whole(status, contentType, body, m_crossOrigin));
    finishResponse();
}

void LocalAPIConnection::writeErrorResponse(const QString &status, const QString &message)
{
    writeResponse(status, QStringLiteral("application/json"), HTTPResponses::errorDocument(message));
}

void LocalAPIConnection::beginChunkedResponse(const QString &contentType)
{
    write(HTTPResponses::chunkedHead(contentType, m_crossOrigin));
}

QCoro::Task<void> LocalAPIConnection::sendChunkedBytes(QByteArray payload)
{
    const QByteArray bytes = HTTPResponses::chunk(payload);
    if (bytes.isEmpty() || m_closed)
        co_return;
    write(bytes);
    while (!m_closed && m_socket->bytesToWrite() > 0)
        co_await m_sendProgress.next();
}

void LocalAPIConnection::endChunkedResponse()
{
    write(HTTPResponses::lastChunk());
    finishResponse();
}

void LocalAPIConnection::finishResponse()
{
    // A graceful close: the socket sends what it holds, then ends the connection.
    if (!m_closed)
        m_socket->closeWhenWritten();
}

void LocalAPIConnection::turnAway()
{
    m_turningAway = true;
    answerTurnedAwayOnceKnown();
}

void LocalAPIConnection::answerTurnedAwayOnceKnown()
{
    // A web page's request comes after a preflight, which the browser needs answered with the cross-origin
    // headers before it lets the page see any answer: where pages may call, the header block is read first,
    // so that a preflight hears it may go on, and the request after it the 503 the page can read.
    const HTTPRequestParser::Result &result = m_reader.result();
    if (m_crossOrigin && result.state == HTTPRequestParser::Result::State::Incomplete && !result.headerComplete)
        return;
    stopReading();
    if (m_crossOrigin && result.headerComplete && result.request.method == u"OPTIONS") {
        write(HTTPResponses::whole(QStringLiteral("204 No Content"), QStringLiteral("text/plain"), {}, true));
    } else {
        write(HTTPResponses::serviceUnavailable(
            QStringLiteral("The server has too many open connections. Try again in a moment."), 1, m_crossOrigin));
    }
    finishResponse();
}

void LocalAPIConnection::abort()
{
    if (!m_closed)
        m_socket->abort();
    socketClosed();
}

void LocalAPIConnection::socketClosed()
{
    if (m_closed)
        return;
    m_closed = true;
    m_reading = false;
    m_requestTimer.stop();
    m_clientGone.cancel();
    m_sendProgress.notify();
    emit closed();
}
