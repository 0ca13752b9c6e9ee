#include "mcp/MCPConnectionStore.h"

#include "mcp/MCPCatalog.h"
#include "mcp/MCPError.h"
#include "providers/NetworkError.h"

MCPConnectionStore &MCPConnectionStore::shared()
{
    static auto *store = new MCPConnectionStore;
    return *store;
}

MCPConnectionStore::MCPConnectionStore(QObject *parent) : QObject(parent) {}

void MCPConnectionStore::setConnection(const QString &serverId, Connection connection)
{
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
    for (const MCPServerDefinition &row : MCPCatalog::available()) {
        if (state(row.id).kind() == ConnectionState::Kind::connected)
            servers << row;
    }
    return servers;
}

std::optional<QString> MCPConnectionStore::agentInstructionBlock() const
{
    // Describing connected services to the model comes with the connection steps; until they exist no
    // service connects, so there is never a block to add.
    return std::nullopt;
}

QCoro::Task<MCPToolResult> MCPConnectionStore::callTool(QString serverId, QString name, QJsonObject arguments,
                                                        CancellationToken cancellation)
{
    if (cancellation.isCancelled())
        throw NetworkError::cancelled();
    const auto entry = m_connections.constFind(serverId);
    if (entry == m_connections.cend() || !entry->client)
        throw MCPError::notConnected();
    const std::shared_ptr<MCPClient> client = entry->client; // keeps the client alive across the wait
    co_return co_await client->callTool(std::move(name), std::move(arguments), std::move(cancellation));
}
