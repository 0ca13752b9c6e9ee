#include "server/LocalAPIConnection.h"

#include "server/HTTPResponses.h"

#include <QTcpSocket>

LocalAPIConnection::LocalAPIConnection(QTcpSocket *socket, std::chrono::milliseconds timeLimit)
    : m_socket(socket)
{
    m_socket->setParent(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &LocalAPIConnection::read);
    connect(m_socket, &QTcpSocket::disconnected, this, &LocalAPIConnection::socketClosed);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        // The peer reset the connection or it broke; a connection still reading can never be answered.
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            socketClosed();
        m_sendProgress.notify();
    });
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this] { m_sendProgress.notify(); });
    // A request must be complete within the limit from the moment of acceptance, however slowly it trickles.
    m_requestTimer.setSingleShot(true);
    connect(&m_requestTimer, &QTimer::timeout, this, &LocalAPIConnection::abort);
    m_requestTimer.start(timeLimit);
    QMetaObject::invokeMethod(this, &LocalAPIConnection::read, Qt::QueuedConnection);
}

LocalAPIConnection::~LocalAPIConnection()
{
    // The socket may report its end while it is destroyed; nothing of this half-destroyed object hears it.
    disconnect(m_socket, nullptr, this, nullptr);
    delete m_socket;
    m_clientGone.cancel();
}

void LocalAPIConnection::read()
{
    if (!m_reading)
        return;
    m_buffer += m_socket->readAll();
    const HTTPRequestParser::Result result = HTTPRequestParser::parse(m_buffer);
    switch (result.state) {
    case HTTPRequestParser::Result::State::Incomplete:
        if (result.headerComplete && !m_sentContinue &&
            result.request.header(QStringLiteral("expect")).compare(u"100-continue", Qt::CaseInsensitive) == 0) {
            m_sentContinue = true;
            m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        }
        return;
    case HTTPRequestParser::Result::State::Refused:
        m_reading = false;
        m_requestTimer.stop();
        m_buffer.clear();
        writeErrorResponse(result.status, QStringLiteral("The request is too large or not framed as this server reads it."));
        return;
    case HTTPRequestParser::Result::State::Complete:
        m_reading = false;
        m_requestTimer.stop();
        m_buffer.clear();
        emit requestReady(result.request);
        return;
    }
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
    m_socket->flush(); // hands the bytes to the system now, so a reader keeping up costs no extra turn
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
        m_socket->disconnectFromHost();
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
