/*
 * Decides whether a tool step may go ahead. Each gate first tries its shortcuts, then parks in its
 * slot until a respond function delivers the answer, and returns that answer to the step. The
 * slots report a changed request through the signals, on which a dialog can appear or go. Run and
 * desktop approvals are remembered per chat; calls to outside services are asked about each time
 * unless the always-allow switch is on.
 */
#include "agent/ConfirmationGates.h"
#include "app/AlwaysAllowStore.h"
#include "mcp/MCPServerDefinition.h"

ConfirmationGates::ConfirmationGates(UserDefaults &defaults, AlwaysAllowStore &alwaysAllow, QObject *parent)
    : QObject(parent),
      m_alwaysAllow(alwaysAllow),
      m_approvals(defaults),
      m_run([this] { emit pendingRunConfirmationChanged(); }),
      m_mcp([this] { emit pendingMCPCallConfirmationChanged(); }),
      m_desktop([this] { emit pendingDesktopCallConfirmationChanged(); })
{
}

QCoro::Task<bool> ConfirmationGates::confirmRunIfNeeded(QString path, std::optional<QUuid> conversationId)
{
    using Kind = ApprovedConversations::Kind;
    // Passing through the switch records no approval, so once it is turned off a chat not approved
    // before is asked again.
    if (m_alwaysAllow.isEnabled())
        co_return true;
    if (conversationId && m_approvals.contains(Kind::run, *conversationId))
        co_return true;
    const bool allowed = co_await m_run.ask(std::move(path), false);
    // A chat that is not saved yet has no id to record, so it is asked again at its next run. A
    // refusal is not remembered either.
    if (allowed && conversationId)
        m_approvals.add(Kind::run, *conversationId);
    co_return allowed;
}

QCoro::Task<bool> ConfirmationGates::confirmMCPCallIfNeeded(MCPServerDefinition server, QString tool,
                                                            QString argumentsJSON)
{
    if (m_alwaysAllow.isEnabled())
        co_return true;
    // Named first: GCC 12 mishandles temporaries inside a co_await expression.
    PendingMCPCall request{server.displayName, std::move(tool), std::move(argumentsJSON)};
    co_return co_await m_mcp.ask(std::move(request), false);
}

// Acting on the computer asks whatever the always-allow switch says; only listing a directory never asks.
QCoro::Task<bool> ConfirmationGates::confirmDesktopCallIfNeeded(DesktopTool tool, QJsonObject arguments,
                                                                std::optional<QUuid> conversationId)
{
    using Kind = ApprovedConversations::Kind;
    if (tool == DesktopTool::list_directory)
        co_return true;
    if (conversationId && m_approvals.contains(Kind::desktop, *conversationId))
        co_return true;
    const PendingDesktopCall request{DesktopTools::confirmationSummary(tool, arguments),
                                     DesktopTools::confirmationDetail(tool, arguments)};
    // Deny is also what this waiter receives if a newer desktop request takes its place.
    const DesktopConfirmDecision decision = co_await m_desktop.ask(request, DesktopConfirmDecision::deny);
    if (decision == DesktopConfirmDecision::allowAll && conversationId)
        m_approvals.add(Kind::desktop, *conversationId);
    // Any decision but deny lets this call through. Without a chat id, allowAll therefore counts
    // for this one call only.
    co_return decision != DesktopConfirmDecision::deny;
}

void ConfirmationGates::respondToRunConfirmation(bool allow)
{
    m_run.respond(allow);
}

void ConfirmationGates::respondToMCPCallConfirmation(bool allow)
{
    m_mcp.respond(allow);
}

void ConfirmationGates::respondToDesktopCallConfirmation(DesktopConfirmDecision decision)
{
    m_desktop.respond(decision);
}

// Slots with no waiter ignore the answer, so this may be called at any time. Denying records
// nothing and leaves earlier approvals in place.
void ConfirmationGates::denyWaitingConfirmations()
{
    m_run.respond(false);
    m_mcp.respond(false);
    m_desktop.respond(DesktopConfirmDecision::deny);
}
