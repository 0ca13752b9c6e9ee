// Answers for the outside-acting steps while the workspace runner, the MCP connections, the web search
// and computer control are not wired to the executor: no interpreter is known, no service is connected,
// search and computer control are off. Each answer is the one the finished step gives in that state.
#include "agent/AgentToolBranches.h"

namespace AgentToolBranches {

QCoro::Task<> run(AgentToolSession &session, WorkspaceParser::RunEvent event)
{
    if (!event.path) {
        session.sections.append(QStringLiteral("### run\nERROR: file not found: (no path given, and no runnable file exists)"));
    } else if (!session.files.find(*event.path)) {
        session.sections.append("### run\nERROR: file not found: " + *event.path);
    } else {
        session.sections.append("### run " + *event.path
                                + "\nERROR: can't run this file type. Runnable: .py .js .swift .rb .php .sh .zsh .pl "
                                  ".lua .go — websites preview automatically instead of running.");
    }
    co_return;
}

QCoro::Task<> mcpCall(AgentToolSession &session, WorkspaceParser::MCPCallEvent event)
{
    if (!event.server || !event.tool) {
        session.sections.append(QStringLiteral("### mcp\nERROR: missing server=\"...\" and/or tool=\"...\" attribute — "
                                               "e.g. ```ovri:mcp server=\"github\" tool=\"create_issue\""));
    } else {
        session.sections.append("### " + *event.tool + "\nERROR: \"" + *event.server
                                + "\" isn't a connected service — nothing was called. The connected server ids are: "
                                  "(none).");
    }
    co_return;
}

QCoro::Task<> webSearch(AgentToolSession &session, WorkspaceParser::WebSearchEvent)
{
    session.sections.append(
        QStringLiteral("### web search\nERROR: Web search is turned off (Settings → Privacy) — nothing was searched."));
    co_return;
}

QCoro::Task<> computerCall(AgentToolSession &session, WorkspaceParser::ComputerCallEvent)
{
    session.sections.append(QStringLiteral(
        "### computer\nERROR: Computer Control is turned off (Settings → Computer Control) — nothing was done."));
    co_return;
}

} // namespace AgentToolBranches
