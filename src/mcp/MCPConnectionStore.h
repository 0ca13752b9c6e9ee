#pragma once

#include "mcp/MCPCatalog.h"
#include "mcp/MCPClient.h"
#include "mcp/MCPLimits.h"
#include "mcp/MCPOAuth.h"
#include "mcp/MCPServerDefinition.h"
#include "mcp/MCPTool.h"
#include "mcp/MCPToolListing.h"
#include "mcp/MCPToolResult.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

// The application's connections to the catalogue's MCP services: per service its state, the tools it listed
// and the client that talks to it. Lives on the main thread.
class MCPConnectionStore : public QObject {
    Q_OBJECT
public:
    class ConnectionState {
    public:
        enum class Kind { failed, disconnected, connecting, connected, needsManualClientId };

        static ConnectionState failed(const QString &message) { return {Kind::failed, message}; }
        static ConnectionState disconnected() { return {Kind::disconnected}; }
        static ConnectionState connecting() { return {Kind::connecting}; }
        static ConnectionState connected() { return {Kind::connected}; }
        static ConnectionState needsManualClientId() { return {Kind::needsManualClientId}; }

        Kind kind() const { return m_kind; }
        // The text shown for a failed attempt; empty for the other states.
        const QString &failureMessage() const { return m_failureMessage; }

        bool operator==(const ConnectionState &) const = default;

    private:
        ConnectionState(Kind kind, const QString &failureMessage = {}) : m_kind(kind), m_failureMessage(failureMessage) {}
        Kind m_kind;
        QString m_failureMessage;
    };

    struct Connection {
        ConnectionState state = ConnectionState::disconnected();
        QList<MCPTool> tools; // in the order the service listed them
        std::shared_ptr<MCPClient> client;
    };

    static MCPConnectionStore &shared();
    // Connects the services of `catalogue`; the application's store uses the fixed catalogue.
    explicit MCPConnectionStore(QList<MCPServerDefinition> catalogue = MCPCatalog::available(), QObject *parent = nullptr);

    // The services this store connects, in catalogue order.
    const QList<MCPServerDefinition> &catalogue() const { return m_catalogue; }
    // Service id → its connection entry.
    const QHash<QString, Connection> &connections() const { return m_connections; }
    // Replaces the entry of one service; the connection steps are the only writers.
    void setConnection(const QString &serverId, Connection connection);

    // The state of a service's entry; disconnected when it has none.
    ConnectionState state(const QString &serverId) const;
    // The tools a service listed when it connected; empty when it has no entry.
    QList<MCPTool> tools(const QString &serverId) const;
    // The first listed tool of the service named exactly `name`, or none.
    std::optional<MCPTool> tool(const QString &serverId, const QString &name) const;
    // The catalogue rows whose entry is connected, in catalogue order.
    QList<MCPServerDefinition> connectedServers() const;

    // Connects a pasted-token service with `token` (trimmed), or with its stored token when none is given. A
    // given token is stored only once it connected. Empty or missing tokens change nothing.
    QCoro::Task<void> connect(MCPServerDefinition server, std::optional<QString> token);
    // Builds a client for the service, connects it and lists its tools; the entry shows the outcome. True when
    // this attempt connected and no disconnect came in between.
    QCoro::Task<bool> establishConnection(MCPServerDefinition server, QUrl endpoint, QString token);
    // Connects an OAuth service: reuses or refreshes its stored tokens, or (when `interactive`) signs in through
    // the browser, registering the application or using `manualClientId` when the service has no
    // registration. Never opens the browser or registers when not interactive. The entry shows the outcome.
    QCoro::Task<void> connectOAuth(MCPServerDefinition server, bool interactive, std::optional<QString> manualClientId);
    // What the clients this store makes from now on may take from their services; MCPLimits' own unless set.
    void setClientLimits(MCPLimits limits) { m_clientLimits = limits; }
    // Where sign-in addresses are opened; the user's browser unless replaced (tests follow them themselves).
    void setBrowserOpener(std::function<void(const QUrl &)> opener) { m_openInBrowser = std::move(opener); }

    // Drops the service's connection and forgets its credential. An attempt still under way is stopped.
    void disconnect(const MCPServerDefinition &server);
    // Reconnects, one after the other in catalogue order, every service with a stored token or sign-in; OAuth
    // services silently, without the browser.
    QCoro::Task<void> reconnectAllAtLaunch();

    // The text shown for a failed attempt.
    static QString userMessage(const std::exception &error);

    // The system-turn text that teaches the model the connected services; absent while none is connected.
    // Built again only after the connections changed: every model turn asks for it.
    std::optional<QString> agentInstructionBlock() const;

    // Hands the call to the service's client; throws MCPError::notConnected when the service has none, and
    // NetworkError::cancelled() when `cancellation` fires before or during the call.
    QCoro::Task<MCPToolResult> callTool(QString serverId, QString name, QJsonObject arguments,
                                       CancellationToken cancellation);

signals:
    void connectionsChanged();

private:
    enum class Attempt { connected, tokenRefused, failed, superseded };
    // establishConnection, telling a token the service refused from other failures.
    QCoro::Task<Attempt> attemptConnection(MCPServerDefinition server, QUrl endpoint, QString token);
    void setState(const QString &serverId, ConnectionState state);
    void fail(const QString &serverId, const std::exception &error);
    QCoro::Task<void> signInThroughBrowser(MCPServerDefinition server, MCPOAuth::ServerMetadata metadata,
                                           MCPOAuth::ClientCredentials credentials);
    // Whether a sign-in record is stored and decodes; one that does not is told once on the console.
    QCoro::Task<bool> hasReadableSignIn(MCPServerDefinition server) const;

    QList<MCPServerDefinition> m_catalogue;
    std::function<void(const QUrl &)> m_openInBrowser;
    mutable std::optional<std::optional<QString>> m_instructionBlock; // empty until asked for after a change
    mutable QHash<QString, MCPToolListing::ListedService> m_serviceListings; // of the services last listed
    QHash<QString, Connection> m_connections;
    // Per service, raised by every disconnect: what an attempt of an older generation finds is dropped.
    QHash<QString, quint64> m_attemptGenerations;
    // Per service, the stop of its attempts under way; a disconnect fires it and a new one is made.
    QHash<QString, CancellationToken> m_attemptStops;
    MCPLimits m_clientLimits;
};
