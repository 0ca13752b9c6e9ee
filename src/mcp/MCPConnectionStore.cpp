/*
 * Holds one entry per MCP service, with its state, listed tools and client, and runs the
 * connection attempts that fill it. Pasted tokens and the launch pass lead to attemptConnection,
 * which shows the connecting state, performs the handshake, fetches the tool list and then
 * replaces the whole entry. Changes to the entries emit connectionsChanged, which also drops the
 * cached instruction text. Attempts are coroutines, so a disconnect can run while one waits; a
 * generation number and a stop token per service keep the late outcome from being written.
 */
#include "mcp/MCPConnectionStore.h"

#include "mcp/MCPCatalog.h"
#include "core/APIKeyStore.h"
#include "mcp/MCPError.h"
#include "mcp/MCPHttpClient.h"
#include "mcp/MCPOAuthCredentialStore.h"
#include "mcp/MCPToolListing.h"
#include "platform/CredentialStore.h"
#include "platform/LinkOpener.h"
#include "providers/NetworkError.h"

#include <QCoroFuture>
#include <QDebug>
#include <QtConcurrentRun>

MCPConnectionStore &MCPConnectionStore::shared()
{
    // The static holds a pointer, so no destructor runs at exit. The first caller's thread becomes
    // the thread of this QObject, so that call has to come from the main thread.
    static auto *store = new MCPConnectionStore;
    return *store;
}

MCPConnectionStore::MCPConnectionStore(QList<MCPServerDefinition> catalogue, QObject *parent)
    : QObject(parent), m_catalogue(std::move(catalogue)),
      m_openInBrowser([](const QUrl &address) { LinkOpener::open(address.toString(QUrl::FullyEncoded)); })
{
    // Made in the constructor, ahead of outside listeners: Qt runs direct slots in connection
    // order, so a listener that asks for the instruction block from its own slot gets it rebuilt.
    // The QObject:: prefix is needed because the class's own connect hides the inherited one.
    QObject::connect(this, &MCPConnectionStore::connectionsChanged, this, [this] { m_instructionBlock.reset(); });
}

void MCPConnectionStore::setConnection(const QString &serverId, Connection connection)
{
    // Replaces the entry whole: tools and client of an earlier connection go unless the caller
    // carried them over. Emitting after the insert lets slots read the new entry.
    m_connections.insert(serverId, std::move(connection));
    emit connectionsChanged();
}

MCPConnectionStore::ConnectionState MCPConnectionStore::state(const QString &serverId) const
{
    const auto entry = m_connections.constFind(serverId);
    return entry == m_connections.cend() ? ConnectionState::disconnected() : entry->state;
}

QList<MCPTool> MCPConnectionStore::tools(const QString &serverId) const
{
    // The returned list shares its data with the entry, which is what lets agentInstructionBlock
    // recognise an unchanged list.
    const auto entry = m_connections.constFind(serverId);
    return entry == m_connections.cend() ? QList<MCPTool>{} : entry->tools;
}

std::optional<MCPTool> MCPConnectionStore::tool(const QString &serverId, const QString &name) const
{
    const auto entry = m_connections.constFind(serverId);
    if (entry == m_connections.cend())
        return std::nullopt;
    for (const MCPTool &listed : entry->tools) {
        if (listed.name == name)
            return listed;
    }
    return std::nullopt;
}

QList<MCPServerDefinition> MCPConnectionStore::connectedServers() const
{
    QList<MCPServerDefinition> servers;
    // Walks the catalogue because QHash has no defined order; an entry whose id is not in the
    // catalogue is left out.
    for (const MCPServerDefinition &row : m_catalogue) {
        if (state(row.id).kind() == ConnectionState::Kind::connected)
            servers << row;
    }
    return servers;
}

std::optional<QString> MCPConnectionStore::agentInstructionBlock() const
{
    // The outer optional tells whether an answer is cached, the inner one whether there is any
    // text, so an answer without text is remembered too.
    if (!m_instructionBlock) {
        // A service's listing is built again only when its tools are no longer the very list it was built from.
        QHash<QString, MCPToolListing::ListedService> listed;
        QList<MCPToolListing::ListedService> services;
        for (const MCPServerDefinition &server : connectedServers()) {
            MCPToolListing::ListedService service{server, tools(server.id), nullptr};
            const auto kept = m_serviceListings.constFind(server.id);
            // Compares the lists' shared data, not their tools, so an equal list that was built
            // separately gets a new listing. The cache holds its own reference to the list, so
            // that memory cannot be reused for another one meanwhile.
            service.listing = kept != m_serviceListings.cend() && kept->tools.isSharedWith(service.tools)
                                  ? kept->listing
                                  : std::make_shared<const MCPServiceListing>(server, service.tools);
            listed.insert(server.id, service);
            services << service;
        }
        // Replacing the whole cache drops the listings of services that are no longer connected.
        m_serviceListings = listed;
        m_instructionBlock = MCPToolListing::instructionBlock(services);
    }
    return *m_instructionBlock;
}

QCoro::Task<MCPToolResult> MCPConnectionStore::callTool(QString serverId, QString name, QJsonObject arguments,
                                                        CancellationToken cancellation)
{
    // Tested before the lookup, so a cancelled call to an unconnected service reports the
    // cancellation. Exceptions thrown in this coroutine reach the caller when it awaits the task.
    if (cancellation.isCancelled())
        throw NetworkError::cancelled();
    const auto entry = m_connections.constFind(serverId);
    // An entry can exist without a client, as after a failed attempt. The iterator must not be
    // used past the wait below, since the hash may change by then.
    if (entry == m_connections.cend() || !entry->client)
        throw MCPError::notConnected();
    const std::shared_ptr<MCPClient> client = entry->client; // keeps the client alive across the wait
    // Tasks are named before they are awaited: GCC 12 mishandles temporaries inside a co_await expression.
    QCoro::Task<MCPToolResult> call = client->callTool(std::move(name), std::move(arguments), std::move(cancellation));
    MCPToolResult result = co_await std::move(call);
    co_return result;
}

// Parameters are taken by value because the caller's objects may be gone when the coroutine
// resumes.
QCoro::Task<void> MCPConnectionStore::connect(MCPServerDefinition server, std::optional<QString> token)
{
    if (!server.endpoint)
        co_return;
    // Noted before a stored token fills the same variable; afterwards the two cases could not be
    // told apart.
    const bool tokenGiven = token.has_value();
    if (tokenGiven)
        token = token->trimmed();
    else
        token = APIKeyStore::loadAPIKey(server.tokenAccount);
    if (!token || token->isEmpty())
        co_return;
    QCoro::Task<bool> attempt = establishConnection(server, *server.endpoint, *token);
    const bool connected = co_await std::move(attempt);
    // An attempt overtaken by a disconnect also counts as not connected, so the token that was
    // just forgotten is not written back.
    if (!connected || !tokenGiven)
        co_return;
    try {
        APIKeyStore::saveAPIKey(*token, server.tokenAccount);
    } catch (const CredentialStoreError &) {
        // The connection stands; the token is just not there at the next launch.
    }
}

QCoro::Task<bool> MCPConnectionStore::establishConnection(MCPServerDefinition server, QUrl endpoint, QString token)
{
    QCoro::Task<Attempt> attempt = attemptConnection(std::move(server), std::move(endpoint), std::move(token));
    const Attempt outcome = co_await std::move(attempt);
    // Failed, refused and superseded attempts all become false; connectOAuth calls
    // attemptConnection itself because it needs the difference.
    co_return outcome == Attempt::connected;
}

QCoro::Task<MCPConnectionStore::Attempt> MCPConnectionStore::attemptConnection(MCPServerDefinition server, QUrl endpoint,
                                                                               QString token)
{
    // Read before the first wait. An attempt that starts at generation 0 and meets one disconnect
    // finds 1 at the end, and its outcome is dropped.
    const quint64 generation = m_attemptGenerations.value(server.id);
    // The subscript stores a token when the service has none, so disconnect finds one to fire;
    // value() would hand out one that the hash does not hold.
    const CancellationToken stop = m_attemptStops[server.id];
    setState(server.id, ConnectionState::connecting());

    const QString scheme = server.authMode == MCPAuthMode::oauth ? QStringLiteral("Bearer") : server.authScheme;
    const auto client = std::make_shared<MCPHttpClient>(endpoint, token, scheme, server.extraHeaders, m_clientLimits);
    // Filled locally and published in one step, so a service whose handshake works but whose tool
    // listing fails ends as failed, without a client.
    Connection outcome;
    Attempt attempt = Attempt::failed;
    try {
        QCoro::Task<void> handshake = client->connect(stop);
        co_await std::move(handshake);
        QCoro::Task<QList<MCPTool>> listing = client->listTools(stop);
        QList<MCPTool> tools = co_await std::move(listing);
        outcome = {ConnectionState::connected(), std::move(tools), client};
        attempt = Attempt::connected;
    } catch (const std::exception &error) {
        outcome = {ConnectionState::failed(userMessage(error)), {}, {}};
        // Only 401 counts as a refused token. A 403 carries the same text but stays an ordinary
        // failure and does not lead to a new sign-in.
        if (const auto *mcpError = dynamic_cast<const MCPError *>(&error); mcpError && mcpError->httpStatus() == 401)
            attempt = Attempt::tokenRefused;
    }
    // No wait may come between this check and setConnection, or a disconnect could slip in and its
    // removed entry would return.
    if (m_attemptGenerations.value(server.id) != generation)
        co_return Attempt::superseded; // disconnected while the attempt ran
    setConnection(server.id, std::move(outcome));
    co_return attempt;
}

void MCPConnectionStore::setState(const QString &serverId, ConnectionState state)
{
    // Copies the present entry, or a default one, and changes only the state: while a service
    // reconnects, its earlier client stays and callTool can still use it.
    Connection entry = m_connections.value(serverId);
    entry.state = std::move(state);
    setConnection(serverId, std::move(entry));
}

void MCPConnectionStore::fail(const QString &serverId, const std::exception &error)
{
    setConnection(serverId, {ConnectionState::failed(userMessage(error)), {}, {}});
}

void MCPConnectionStore::disconnect(const MCPServerDefinition &server)
{
    // Raised before the stop fires, so an attempt that resumes because of it already finds itself
    // superseded.
    ++m_attemptGenerations[server.id];
    // The fresh token is in place before the old one fires, so a later attempt does not pick up
    // the fired one.
    if (const auto running = m_attemptStops.find(server.id); running != m_attemptStops.end())
        std::exchange(*running, CancellationToken()).cancel();
    if (m_connections.remove(server.id))
        emit connectionsChanged();
    // The entry is already gone here, so a keyring error still leaves the service disconnected for
    // this run.
    try {
        if (server.authMode == MCPAuthMode::oauth)
            MCPOAuthCredentialStore::removeRecord(server.tokenAccount);
        else
            APIKeyStore::saveAPIKey(QString(), server.tokenAccount);
    } catch (const CredentialStoreError &) {
        // The keyring is locked or gone: the credential stays, as it would have without the click.
    }
}

QCoro::Task<void> MCPConnectionStore::reconnectAllAtLaunch()
{
    // The loop holds references into this list across its waits; the copy lives in the coroutine
    // frame and keeps them valid.
    const QList<MCPServerDefinition> catalogue = m_catalogue;
    for (const MCPServerDefinition &server : catalogue) {
        if (!server.endpoint)
            continue;
        if (server.authMode == MCPAuthMode::oauth) {
            // Asked first because connectOAuth shows a connecting state and contacts the service,
            // which is pointless without a usable record.
            QCoro::Task<bool> looking = hasReadableSignIn(server);
            if (!co_await std::move(looking))
                continue;
            QCoro::Task<void> signIn = connectOAuth(server, false, std::nullopt);
            co_await std::move(signIn);
            continue;
        }
        // The keyring is asked off the main thread: a busy keyring never holds up the window.
        const QString account = server.tokenAccount;
        QFuture<std::optional<QString>> read = QtConcurrent::run([account] { return APIKeyStore::loadAPIKey(account); });
        // QCoro resumes on the awaiting thread, so only the keyring read leaves the main thread.
        const std::optional<QString> token = co_await read;
        if (!token || token->isEmpty())
            continue;
        // Skips connect, which would read the keyring on the calling thread. A failed attempt ends
        // up in its entry and the loop goes on.
        QCoro::Task<bool> attempt = establishConnection(server, *server.endpoint, *token);
        co_await std::move(attempt);
    }
}

QCoro::Task<bool> MCPConnectionStore::hasReadableSignIn(MCPServerDefinition server) const
{
    const QString account = MCPOAuthCredentialStore::storageAccount(server.tokenAccount);
    QFuture<std::optional<QString>> read = QtConcurrent::run([account] { return CredentialStore::shared().read(account); });
    const std::optional<QString> inKeyring = co_await read;
    // UserDefaults is consulted only when the keyring has no value. A null array then means
    // nothing is stored and stays quiet, while an empty but present one goes on to decode.
    const QByteArray stored = inKeyring ? inKeyring->toUtf8() : UserDefaults::shared().data(account);
    if (!inKeyring && stored.isNull())
        co_return false;
    if (MCPOAuthCredentialStore::decode(stored))
        co_return true;
    // Left as it is: a sign-in through the browser replaces it.
    qWarning().noquote() << "The stored sign-in of" << server.displayName
                         << "could not be read; it stays disconnected until it is signed in again.";
    co_return false;
}

QString MCPConnectionStore::userMessage(const std::exception &error)
{
    // MCPError is itself a UserFacingError, so it must be tested before the general case or its
    // text would gain the prefix.
    if (const auto *mcpError = dynamic_cast<const MCPError *>(&error))
        return mcpError->text();
    if (const auto *signInError = dynamic_cast<const MCPOAuth::OAuthError *>(&error))
        return signInError->text();
    if (const auto *described = dynamic_cast<const UserFacingError *>(&error))
        return QString::fromUtf8("Couldn't connect — ") + described->text();
    return QString::fromUtf8("Couldn't connect — ") + QString::fromUtf8(error.what());
}
