#pragma once

#include "core/CancellationToken.h"
#include "mcp/MCPToolResult.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

// Speaks to one connected MCP service. A connection of the store keeps its client while it lasts.
class MCPClient {
public:
    virtual ~MCPClient() = default;

    // Calls one tool with its arguments object; throws MCPError, or the transport's error, on failure. A stop
    // through `cancellation` ends the call at once with NetworkError::cancelled().
    virtual QCoro::Task<MCPToolResult> callTool(QString name, QJsonObject arguments, CancellationToken cancellation) = 0;
};
