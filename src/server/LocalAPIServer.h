#pragma once

#include "providers/HistoryTurn.h"
#include "server/HTTPRequestParser.h"
#include "server/RequestMemoryBudget.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class CustomProviderStore;
class LocalAIManager;
class LocalAPIConnection;
class ModelPreferencesStore;
class UserDefaults;
struct CustomProviderConfig;

// What the server reads to answer a request: the key clients must present, and the stores of models and
// keys. The application's server reads the shared ones; tests hand their own.
struct LocalAPIServices {
    // The key clients must send, or nothing while no key is required; read anew for every request.
    std::function<std::optional<QString>()> requiredKey;
    CustomProviderStore &customProviders;
    ModelPreferencesStore &preferences;
    LocalAIManager &localModels;
    UserDefaults &defaults; // where older installations kept provider keys
};

// The OpenAI-style HTTP server on the loopback interface through which other programs on this computer use
// the user's models: it lists them and relays chat completions to their upstreams. One request per
// connection, answered once, then the connection closes. Main thread only.
class LocalAPIServer : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)
    Q_PROPERTY(QStringList recentRequests READ recentRequests NOTIFY recentRequestsChanged)
public:
    static constexpr int maxRecentRequests = 20;
    // Open connections beyond this make room by turning away the oldest one still reading its request; when
    // none is, the new one is turned away. Either is answered "503 Service Unavailable" with Retry-After.
    static constexpr int maxOpenConnections = 256;
    // What the requests of all connections may hold together while they are read and answered: two of the
    // largest requests; a request that would pass it is answered "503 Service Unavailable".
    static constexpr qint64 maxHeldRequestBytes = 2 * HTTPRequestParser::maxBodyBytes;

    // The application's server, on the shared stores; created on first use, never destroyed.
    static LocalAPIServer &shared();
    explicit LocalAPIServer(LocalAPIServices services, QObject *parent = nullptr);
    ~LocalAPIServer() override;

    bool isRunning() const { return m_isRunning; }
    // Empty while there is no error to report.
    const QString &lastError() const { return m_lastError; }
    // "METHOD /path" of each routed request, newest first, at most maxRecentRequests.
    const QStringList &recentRequests() const { return m_recentRequests; }
    // The port listened on while running (useful when started on port 0 in tests); 0 otherwise.
    quint16 listeningPort() const;
    int openConnections() const { return int(m_connections.size()); }
    // The bytes that the requests of all open connections hold.
    qint64 heldRequestBytes() const { return m_requestMemory->held(); }

    // Listens on the loopback interface. Callers call stop() first. A port outside 1…65535 is refused.
    void start(int port);
    // Stops listening; connections already accepted finish their responses.
    void stop();

    // How long a connection may take to deliver its complete request before it is dropped.
    void setRequestTimeLimit(std::chrono::milliseconds limit) { m_requestTimeLimit = limit; }

signals:
    void isRunningChanged();
    void lastErrorChanged();
    void recentRequestsChanged();

private:
    using Connection = std::shared_ptr<LocalAPIConnection>;

    void accept(qintptr descriptor);
    void makeRoomForConnection();
    void turnAway(const Connection &connection);
    void forget(LocalAPIConnection *connection);
    void logRequest(const QString &line);
    void setRunning(bool running);
    void setLastError(const QString &error);

    QCoro::Task<void> route(ParsedHTTPRequest request, Connection connection);
    QCoro::Task<void> handleModelsList(Connection connection);
    QCoro::Task<void> handleChatCompletions(ParsedHTTPRequest request, Connection connection);
    QCoro::Task<void> streamChatCompletion(CustomProviderConfig config, QString apiKey, QString upstreamModelId,
                                           QString displayModelId, QList<HistoryTurn> history, Connection connection);
    QCoro::Task<void> bufferedChatCompletion(CustomProviderConfig config, QString apiKey, QString upstreamModelId,
                                             QString displayModelId, QList<HistoryTurn> history, Connection connection);

    LocalAPIServices m_services;
    std::chrono::milliseconds m_requestTimeLimit{std::chrono::seconds(30)};
    std::unique_ptr<QTcpServer> m_listener;
    std::shared_ptr<RequestMemoryBudget> m_requestMemory = std::make_shared<RequestMemoryBudget>(maxHeldRequestBytes);
    QHash<LocalAPIConnection *, Connection> m_connections; // in the order of acceptance through m_order
    QList<LocalAPIConnection *> m_order;
    QHash<LocalAPIConnection *, Connection> m_turnedAway; // answered "full", until their clients have gone
    bool m_isRunning = false;
    QString m_lastError;
    QStringList m_recentRequests;
};
