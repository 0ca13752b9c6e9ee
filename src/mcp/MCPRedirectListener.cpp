#include "mcp/MCPRedirectListener.h"

#include "server/HTTPRequestParser.h"
#include "server/HTTPResponses.h"
#include "server/LocalAPIRequestChecks.h"

#include <QCoroSignal>
#include <QTcpSocket>
#include <QUrlQuery>

namespace {

const QByteArray pageHTML = QByteArrayLiteral(
    "<html><body style=\"font-family:-apple-system,sans-serif;text-align:center;padding-top:4em;color:#888;"
    "background:#111\">You can close this tab and go back to Ovri.</body></html>");

// The value of the first query item named `name`; nothing when absent or without a value.
std::optional<QString> firstValue(const QList<QPair<QString, QString>> &items, const QString &name)
{
    for (const auto &[itemName, value] : items) {
        if (itemName == name)
            return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
    }
    return std::nullopt;
}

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
        connect(socket, &QObject::destroyed, this, [this, socket] {
            m_reading.remove(socket);
            m_order.removeOne(socket);
        });
        QTimer::singleShot(requestTimeLimit, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        read(socket);
    }
}

void MCPRedirectListener::read(QTcpSocket *socket)
{
    const auto entry = m_reading.find(socket);
    if (entry == m_reading.end())
        return; // already answered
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
    const ParsedHTTPRequest request = HTTPRequestParser::parse(head).request;
    const QUrl target(QStringLiteral("http://127.0.0.1") + request.path, QUrl::StrictMode);
    if (request.method != u"GET" || !request.path.startsWith(u'/') || !target.isValid()
        || target.path() != u"/callback" || !LocalAPIRequestChecks::isLoopbackHost(request.header("host"))) {
        answer(socket, "404 Not Found", "text/plain; charset=utf-8", "Not found.");
        return;
    }
    answer(socket, "200 OK", "text/html; charset=utf-8", pageHTML);

    // The state comes first: only the browser this sign-in was sent to knows it, so nothing else (an error
    // included) can end the wait.
    // The query is form-encoded, as OAuth redirects are: "+" stands for a space.
    const QString query = target.query(QUrl::FullyEncoded).replace(u'+', QStringLiteral("%20"));
    const QList<QPair<QString, QString>> items = QUrlQuery(query).queryItems(QUrl::FullyDecoded);
    if (firstValue(items, "state") != m_expectedState) {
        m_sawOtherState = true;
        return;
    }
    if (const std::optional<QString> error = firstValue(items, "error")) {
        const QString description = firstValue(items, "error_description").value_or(QString());
        if (*error == u"access_denied")
            decide(MCPOAuth::OAuthError::authorizationDenied(description));
        else
            decide(MCPOAuth::OAuthError::discoveryFailed(description.isEmpty() ? *error : *error + QStringLiteral(": ") + description));
        return;
    }
    if (const std::optional<QString> code = firstValue(items, "code"))
        decide(*code);
    else
        decide(MCPOAuth::OAuthError::authorizationDenied());
}

void MCPRedirectListener::answer(QTcpSocket *socket, const QByteArray &status, const QByteArray &contentType,
                                 const QByteArray &body)
{
    m_reading.remove(socket);
    m_order.removeOne(socket);
    // The answer outlives the listener: the connection closes itself once the page has gone out.
    socket->setParent(nullptr);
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
