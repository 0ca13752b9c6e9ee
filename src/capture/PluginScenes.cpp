/*
 * Writes ready-made connection states into the shared connection store, keyed by service id, so
 * that the plugin pages have a row for each state to show. The two seeders use different services
 * except for "slack", which both leave needing a client id.
 */
#include "PluginScenes.h"

#include "mcp/MCPConnectionStore.h"
#include "mcp/MCPError.h"
#include "mcp/MCPOAuth.h"

namespace {

// Each tool has a name and nothing else; the other two fields stay empty.
QList<MCPTool> githubTools()
{
    QList<MCPTool> tools;
    for (const QString name : {"create_issue", "list_issues", "get_issue", "create_pull_request", "list_pull_requests",
                               "merge_pull_request", "search_code", "get_file_contents", "create_branch",
                               "list_commits", "add_issue_comment", "search_repositories"})
        tools.append({name, std::nullopt, {}});
    return tools;
}

} // namespace

void PluginScenes::seedConnections()
{
    using State = MCPConnectionStore::ConnectionState;
    MCPConnectionStore &store = MCPConnectionStore::shared();
    store.setConnection("github", {State::connected(), githubTools(), nullptr});
    // Connected with an empty tool list, in contrast to the twelve tools of the entry above.
    store.setConnection("cloudflare", {State::connected(), {}, nullptr});
    // The text comes from MCPError itself, so the row follows any change to the wording for HTTP
    // status 401.
    store.setConnection("stripe", {State::failed(MCPError::httpError(401).text()), {}, nullptr});
    store.setConnection("linear", {State::connecting(), {}, nullptr});
    store.setConnection("slack", {State::needsManualClientId(), {}, nullptr});
}

void PluginScenes::seedSignIns()
{
    using State = MCPConnectionStore::ConnectionState;
    MCPConnectionStore &store = MCPConnectionStore::shared();
    QList<MCPTool> flagTools;
    for (const QString name : {"list_flags", "get_flag", "create_flag", "update_targeting", "list_environments"})
        flagTools.append({name, std::nullopt, {}});
    store.setConnection("launchdarkly", {State::connected(), flagTools, nullptr});
    store.setConnection("notion", {State::connecting(), {}, nullptr});
    // As with the failed row in seedConnections(), the error type supplies the wording around this
    // reason.
    store.setConnection("vercel", {State::failed(MCPOAuth::OAuthError::authorizationDenied("The user denied access.").text()), {}, nullptr});
    store.setConnection("slack", {State::needsManualClientId(), {}, nullptr});
}
