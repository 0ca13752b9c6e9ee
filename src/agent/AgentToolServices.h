#pragma once

#include "computer/DesktopResult.h"
#include "computer/DesktopTool.h"
#include "core/CancellationToken.h"

#include <QCoroTask>
#include <QJsonObject>
#include <functional>

class DesktopControlStore;
class MCPConnectionStore;
class WebSearchStore;
class WorkspaceRunner;

// What the executor's outside-acting steps work with: the workspace runner, the MCP connections, the web
// search switch and computer control. The application uses its shared instances; tests bring their own.
struct AgentToolServices {
    WorkspaceRunner &runner;
    MCPConnectionStore &mcpConnections;
    WebSearchStore &webSearch;
    DesktopControlStore &desktopControl;
    std::function<QCoro::Task<DesktopResult>(DesktopTool, QJsonObject, CancellationToken)> executeDesktopTool;
    double runTimeLimitSeconds = 60; // programs the model runs are stopped after this long

    // The application's shared services, gathered on first use.
    static AgentToolServices &shared();
};
