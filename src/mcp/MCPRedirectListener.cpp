/*
 * Waits on a loopback port for the browser's redirect and turns it into an authorization code or
 * an error. accept() registers a connection, read() collects its request head, examine() has the
 * head classified, and answer() replies and lets the socket go. decide() keeps the first outcome,
 * from a redirect or from the timer, and wakes wait(). Listening starts in the constructor, so a
 * redirect can be decided before wait() is called. m_reading and m_order describe the same
 * unanswered connections and have to be changed together.
 */
#include "mcp/MCPRedirectListener.h"

#include "mcp/MCPRedirectRequest.h"
#include "server/HTTPResponses.h"

#include <QCoroSignal>
#include <QTcpSocket>

namespace {

const QByteArray pageHTML = QByteArrayLiteral(
    "<html><body style=\"font-family:-apple-system,sans-serif;text-align:center;padding-top:4em;color:#888;"
    "background:#111\">You can close this tab and go back to Ovri.</body></html>");

} // namespace

MCPRedirectListener::MCPRedirectListener(QString expectedState, quint16 port) : m_expectedState(std::move(expectedState))
{
    if (!m_server.listen(QHostAddress::LocalHost, port))
        throw UserFacingError(QStringLiteral("The port for the browser's sign-in (%1) is taken: ").arg(port)
                              + m_server.errorString());
    connect(&m_server, &QTcpServer::newConnection, this, &MCPRedirectListener::accept);
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        // A callback for another sign-in came but never ours: most likely a tab of an earlier attempt.
        decide(m_sawOtherState ? MCPOAuth::OAuthError::stateMismatch() : MCPOAuth::OAuthError::timedOut());
    });
}

QCoro::Task<QString> MCPRedirectListener::wait(std::chrono::milliseconds timeout)
{
    m_timeout.start(timeout);
    // An outcome already present must not be waited for: its decided() signal may have gone out
    // before, and would not come again.
    if (!m_outcome)
        co_await qCoro(this, &MCPRedirectListener::decided);
    m_timeout.stop();
    m_server.close();
    if (const auto *code = std::get_if<QString>(&*m_outcome))
        co_return *code;
    throw std::get<MCPOAuth::OAuthError>(*m_outcome);
}

void MCPRedirectListener::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // With 16 connections open, the 17th pushes out the one that has waited longest.
        if (m_order.size() >= maxOpenConnections) {
            QTcpSocket *oldest = m_order.takeFirst();
            m_reading.remove(oldest);
            oldest->abort();
            oldest->deleteLater();
        }
        socket->setParent(this);
        m_reading.insert(socket, {});
        m_order << socket;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // By now the socket is being destroyed, so the pointer serves only as a key and must not
        // be dereferenced.
        connect(socket, &QObject::destroyed, this, [this, socket] {
            m_reading.remove(socket);
            m_order.removeOne(socket);
        });
        // With the socket as context, the timer lapses if the socket is deleted first. It also
        // outlasts answer(), so it bounds the sending of the reply too.
        QTimer::singleShot(requestTimeLimit, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        // Bytes may have arrived before readyRead was connected, and no further signal need follow
        // for them.
        read(socket);
    }
}

void MCPRedirectListener::read(QTcpSocket *socket)
{
    const auto entry = m_reading.find(socket);
    if (entry == m_reading.end())
        return; // already answered
    // Reading one byte past the limit makes an oversized head visible: 8193 bytes without a blank
    // line are refused, 8192 may still grow.
    entry->append(socket->read(maxRequestBytes + 1 - entry->size()));
    const qsizetype headEnd = entry->indexOf("\r\n\r\n");
    if (headEnd < 0 && entry->size() <= maxRequestBytes)
        return;
    const QByteArray head = headEnd < 0 ? QByteArray() : entry->left(headEnd + 4);
    m_reading.erase(entry);
    if (head.isEmpty()) {
        answer(socket, "431 Request Header Fields Too Large", "text/plain; charset=utf-8", "Too large.");
        return;
    }
    examine(socket, head);
}

void MCPRedirectListener::examine(QTcpSocket *socket, const QByteArray &head)
{
    const MCPRedirectRequest::Reading reading = MCPRedirectRequest::read(head, m_expectedState);
    if (reading.kind == MCPRedirectRequest::Reading::Kind::notCallback) {
        answer(socket, "404 Not Found", "text/plain; charset=utf-8", "Not found.");
        return;
    }
    answer(socket, "200 OK", "text/html; charset=utf-8", pageHTML);
    // The stale tab sees the same page, but the flag only selects which error the timeout reports.
    if (reading.kind == MCPRedirectRequest::Reading::Kind::otherSignIn)
        m_sawOtherState = true;
    else
        decide(*reading.decision);
}

void MCPRedirectListener::answer(QTcpSocket *socket, const QByteArray &status, const QByteArray &contentType,
                                 const QByteArray &body)
{
    m_reading.remove(socket);
    m_order.removeOne(socket);
    // The answer outlives the listener: the connection closes itself once the page has gone out.
    socket->setParent(nullptr);
    // Cuts only the connections to the listener; the one from disconnected to the socket's own
    // deleteLater stays and frees it.
    disconnect(socket, nullptr, this, nullptr);
    socket->write(HTTPResponses::whole(QString::fromLatin1(status), QString::fromLatin1(contentType), body, false));
    socket->disconnectFromHost();
}

void MCPRedirectListener::decide(std::variant<QString, MCPOAuth::OAuthError> outcome)
{
    if (m_outcome)
        return; // only the first decision counts
    m_outcome = std::move(outcome);
    // Heard in a later turn: the waiting task may end the listener, which must not happen inside its own call.
    QMetaObject::invokeMethod(this, &MCPRedirectListener::decided, Qt::QueuedConnection);
}
