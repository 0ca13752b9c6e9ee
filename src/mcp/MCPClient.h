#pragma once

#include "mcp/MCPToolResult.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

// Speaks to one connected MCP service. A connection of the store keeps its client while it lasts.
class MCPClient {
public:
    virtual ~MCPClient() = default;

    // Calls one tool with its arguments object; throws MCPError, or the transport's error, on failure.
    virtual QCoro::Task<MCPToolResult> callTool(QString name, QJsonObject arguments) = 0;
};
