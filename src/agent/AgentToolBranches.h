#pragma once

#include "agent/AgentToolSession.h"
#include "agent/WorkspaceParser.h"

#include <QCoroTask>

// The executor's steps for blocks that act outside the workspace files: running a file, calling a tool of
// a connected service, searching the web, acting on the computer. Each appends exactly one section to the
// session, writes at most one console line, shows the activity line only while it works, and never throws.
namespace AgentToolBranches {

QCoro::Task<> run(AgentToolSession &session, WorkspaceParser::RunEvent event);
QCoro::Task<> mcpCall(AgentToolSession &session, WorkspaceParser::MCPCallEvent event);
QCoro::Task<> webSearch(AgentToolSession &session, WorkspaceParser::WebSearchEvent event);
QCoro::Task<> computerCall(AgentToolSession &session, WorkspaceParser::ComputerCallEvent event);

} // namespace AgentToolBranches
