/*
 * Builds the shared services once, on the first call, and makes them the default for every context
 * that does not override services(). The run time limit is not listed, so it keeps its default of
 * 60 seconds.
 */
#include "agent/AgentToolServices.h"

#include "agent/AgentToolContext.h"
#include "chat/WebSearchStore.h"
#include "computer/DesktopControlService.h"
#include "computer/DesktopControlStore.h"
#include "mcp/MCPConnectionStore.h"
#include "workspace/WorkspaceRunner.h"

AgentToolServices &AgentToolServices::shared()
{
    static AgentToolServices services{WorkspaceRunner::shared(), MCPConnectionStore::shared(), WebSearchStore::shared(),
                                      DesktopControlStore::shared(), DesktopControlService::execute};
    return services;
}

AgentToolServices &AgentToolContext::services()
{
    return AgentToolServices::shared();
}
