// The MCP step: checks a call of a connected service's tool against the catalogue and the live connections,
// asks the user when the gate says so, calls the tool and shows the model its answer. Every rejected call
// tells the model what to correct: the connected services, the service's tools or the tool's parameters.
#include "agent/AgentToolBranches.h"
#include "agent/AgentToolServices.h"
#include "agent/ConfirmationGates.h"
#include "agent/ToolArguments.h"
#include "core/UserFacingError.h"
#include "mcp/MCPCatalog.h"
#include "mcp/MCPConnectionStore.h"

#include <QJsonDocument>

namespace {

// Words in a tool's own failure that suggest its arguments were wrong, so the parameter guide helps.
bool speaksOfArguments(const QString &failure)
{
    const QString lower = failure.toLower();
    for (const char *word : {"param", "argument", "required", "invalid", "missing", "field", "schema"}) {
        if (lower.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

QString connectedServerIds(const MCPConnectionStore &connections)
{
    QStringList ids;
    for (const MCPServerDefinition &server : connections.connectedServers())
        ids << "\"" + server.id + "\"";
    return ids.isEmpty() ? QStringLiteral("(none)") : ids.join(", ");
}

QString toolNames(const QList<MCPTool> &tools)
{
    QStringList names;
    for (const MCPTool &tool : tools)
        names << tool.name;
    return names.join(", ");
}

} // namespace

QCoro::Task<> AgentToolBranches::mcpCall(AgentToolSession &session, WorkspaceParser::MCPCallEvent event)
{
    AgentToolContext &context = session.context;
    MCPConnectionStore &connections = context.services().mcpConnections;
    if (!event.server || !event.tool) {
        session.sections.append(QStringLiteral("### mcp\nERROR: missing server=\"...\" and/or tool=\"...\" attribute — "
                                               "e.g. ```ovri:mcp server=\"github\" tool=\"create_issue\""));
        co_return;
    }
    const QString server = *event.server;
    const QString toolName = *event.tool;
    const QString heading = "### " + toolName;

    const std::optional<MCPServerDefinition> definition = MCPCatalog::definition(server);
    if (!definition || connections.state(server).kind() != MCPConnectionStore::ConnectionState::Kind::connected) {
        session.sections.append(heading + "\nERROR: \"" + server +
                                "\" isn't a connected service — nothing was called. The connected server ids are: " +
                                connectedServerIds(connections) + ".");
        co_return;
    }
    const std::optional<MCPTool> tool = connections.tool(server, toolName);
    if (!tool) {
        session.sections.append(heading + "\nERROR: " + definition->displayName + " has no tool named \"" + toolName +
                                "\" — nothing was called. Its tools are exactly: " +
                                toolNames(connections.tools(server)));
        co_return;
    }
    const std::optional<QJsonObject> arguments = ToolArguments::parseJSONObject(event.argumentsJSON);
    if (!arguments) {
        session.sections.append(heading + "\nERROR: the block body wasn't a valid JSON object — nothing was called.\n" +
                                tool->detailedSpec());
        co_return;
    }
    const QStringList missing = ToolArguments::missingNames(*arguments, tool->requiredParameterNames());
    if (!missing.isEmpty()) {
        session.sections.append(heading + "\n" + ToolArguments::missingArgumentsError(missing) +
                                " — nothing was called.\n" + tool->detailedSpec());
        co_return;
    }

    const QString label = definition->displayName + ": " + toolName;
    // The user confirms exactly what will be sent: the parsed object written out again, not the body as the
    // model wrote it (where, for one, a repeated key could show a value that is not the one sent).
    const QString sentArguments = QString::fromUtf8(QJsonDocument(*arguments).toJson(QJsonDocument::Compact));
    // Tasks are named before they are awaited: GCC 12 mishandles temporaries inside a co_await expression.
    QCoro::Task<bool> gate = context.confirmationGates().confirmMCPCallIfNeeded(*definition, toolName, sentArguments);
    const bool allowed = co_await std::move(gate);
    if (!allowed) {
        session.sections.append(heading + "\nSkipped — you didn't allow this action.");
        context.appendConsoleError("✗ " + label + " — not allowed\n");
        co_return;
    }

    const ActivityLine activity(context, "Running " + label + "…");
    std::optional<MCPToolResult> result;
    QString failure;
    try {
        QCoro::Task<MCPToolResult> call = connections.callTool(server, toolName, *arguments, session.cancellation);
        result = co_await std::move(call);
    } catch (const UserFacingError &error) {
        failure = error.text();
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!result) {
        session.sections.append(heading + "\nERROR: " + failure);
        context.appendConsoleError("✗ " + label + " — " + failure + "\n");
        co_return;
    }

    const QString summary = result->textSummary();
    const QString body = ToolArguments::cutForModel(summary);
    if (!result->isError) {
        session.sections.append(heading + "\nOK:\n" + body);
        context.appendConsoleStatus("✓ " + label + "\n");
    } else {
        const QString guide = speaksOfArguments(summary) ? "\n" + tool->detailedSpec() : QString();
        session.sections.append(heading + "\nERROR (tool reported failure):\n" + body + guide);
        context.appendConsoleError("✗ " + label + " — tool error\n");
    }
}
