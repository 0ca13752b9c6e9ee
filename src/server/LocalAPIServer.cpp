#include "server/LocalAPIServer.h"

#include "local/LocalAIManager.h"
#include "platform/StreamSocket.h"
#include "platform/UserDefaults.h"
#include "providers/CustomProviderStore.h"
#include "providers/ModelPreferencesStore.h"
#include "server/LocalAPIConnection.h"
#include "server/LocalAPIServerStore.h"

namespace {

// Hands each accepted connection on as its descriptor: the server reads and writes it through StreamSocket,
// which keeps answering a client that has ended its input.
class DescriptorListener : public QTcpServer {
public:
    explicit DescriptorListener(std::function<void(qintptr)> accepted) : m_accepted(std::move(accepted)) {}

protected:
    void incomingConnection(qintptr descriptor) override { m_accepted(descriptor); }

private:
    std::function<void(qintptr)> m_accepted;
};

} // namespace

LocalAPIServer &LocalAPIServer::shared()
{
    static auto *server = new LocalAPIServer(LocalAPIServices{
        [] {
            const LocalAPIServerStore &store = LocalAPIServerStore::shared();
            return store.requireAPIKey() ? std::optional<QString>(store.apiKey()) : std::nullopt;
        },
        CustomProviderStore::shared(), ModelPreferencesStore::shared(), LocalAIManager::shared(),
        UserDefaults::shared()});
    return *server;
}

LocalAPIServer::LocalAPIServer(LocalAPIServices services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
}

LocalAPIServer::~LocalAPIServer() = default;

quint16 LocalAPIServer::listeningPort() const
{
    return m_listener && m_listener->isListening() ? m_listener->serverPort() : 0;
}

void LocalAPIServer::start(int port)
{
    if (port < 1 || port > 65535) {
        setLastError(QStringLiteral("%1 isn't a valid port number.").arg(port));
        return;
    }
    auto listener = std::make_unique<DescriptorListener>([this](qintptr descriptor) { accept(descriptor); });
    // Clients that connect together while the main thread is busy wait in the system's queue until they are
    // accepted; with a queue shorter than the connections the server takes, the rest would retry only after
    // a second.
    listener->setListenBacklogSize(maxOpenConnections);
    // Only the loopback interface: nothing on another machine can connect, whatever the firewall says.
    if (!listener->listen(QHostAddress::LocalHost, quint16(port))) {
        setLastError(listener->serverError() == QAbstractSocket::AddressInUseError
                         ? QStringLiteral("Could not start a server on port %1 — it may already be in use.").arg(port)
                         : listener->errorString());
        return;
    }
    connect(listener.get(), &QTcpServer::acceptError, this, [this, server = listener.get()] {
        if (!server->isListening()) {
            setRunning(false);
            setLastError(server->errorString());
        }
    });
    m_listener = std::move(listener);
    setLastError(QString());
    setRunning(true);
}

void LocalAPIServer::stop()
{
    if (m_listener)
        m_listener->close();
    m_listener.reset();
    setRunning(false);
}

void LocalAPIServer::accept(qintptr descriptor)
{
    auto connection =
        std::make_shared<LocalAPIConnection>(new StreamSocket(descriptor), m_requestTimeLimit, m_requestMemory);
    // Browsers may call the server across origins while it demands its key: every answer tells them so, also
    // one given before the request is read (the server is full, the request too large or unreadable).
    connection->setCrossOriginHeaders(m_services.requiredKey().has_value());
    LocalAPIConnection *key = connection.get();
    connect(key, &LocalAPIConnection::closed, this, [this, weak = std::weak_ptr(connection)] {
        // Not from inside the connection's own signal: the server may hold its last reference. By then it
        // may have been forgotten already (dropped to make room) and a newer connection may have its address,
        // so the address alone does not say which one to forget.
        QMetaObject::invokeMethod(this, [this, weak] {
            if (const Connection connection = weak.lock())
                forget(connection.get());
        }, Qt::QueuedConnection);
    });
    makeRoomForConnection();
    if (m_connections.size() >= maxOpenConnections) {
        turnAway(connection); // every connection is carrying a response
        return;
    }
    m_connections.insert(key, connection);
    m_order.append(key);
    connect(key, &LocalAPIConnection::requestReady, this, [this, key](const ParsedHTTPRequest &request) {
        if (const Connection connection = m_connections.value(key))
            route(request, connection); // runs on by itself; it holds the connection until it ends
    });
}

void LocalAPIServer::makeRoomForConnection()
{
    if (m_connections.size() < maxOpenConnections)
        return;
    // Idle or slow clients never lock out a client that sends its request: the oldest of those still
    // reading gives way. Connections carrying a response are left alone.
    const QList<LocalAPIConnection *> order = m_order;
    for (LocalAPIConnection *connection : order) {
        if (connection->isReadingRequest()) {
            const Connection oldest = m_connections.value(connection);
            forget(connection);
            turnAway(oldest);
            return;
        }
    }
}

// The client hears that the server is full and when to try again, rather than a reset it cannot tell from
// a server that is gone. Past as many such answers at once as connections are served, a flood is dropped.
void LocalAPIServer::turnAway(const Connection &connection)
{
    if (m_turnedAway.size() >= maxOpenConnections) {
        connection->abort();
        return;
    }
    m_turnedAway.insert(connection.get(), connection);
    connection->turnAway();
}

void LocalAPIServer::forget(LocalAPIConnection *connection)
{
    m_order.removeOne(connection);
    m_connections.remove(connection);
    m_turnedAway.remove(connection);
}

void LocalAPIServer::logRequest(const QString &line)
{
    m_recentRequests.prepend(line);
    while (m_recentRequests.size() > maxRecentRequests)
        m_recentRequests.removeLast();
    emit recentRequestsChanged();
}

void LocalAPIServer::setRunning(bool running)
{
    if (m_isRunning == running)
        return;
    m_isRunning = running;
    emit isRunningChanged();
}

void LocalAPIServer::setLastError(const QString &error)
{
    if (m_lastError == error)
        return;
    m_lastError = error;
    emit lastErrorChanged();
}
