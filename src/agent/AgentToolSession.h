#pragma once

#include "agent/AgentToolContext.h"
#include "agent/WorkspaceFileSet.h"
#include "core/CancellationToken.h"

#include <QStringList>
#include <optional>

// The working state of one executor call, handed from step to step.
struct AgentToolSession {
    AgentToolContext &context;
    // The chat's files before the reply, changed by the reply's own writes and edits as they are handled,
    // so a later block of the same reply sees them.
    WorkspaceFileSet files;
    QStringList sections; // one per handled block but writes, in reply order
    std::optional<QString> errorSignature; // only run steps set or clear it
    CancellationToken cancellation;        // the send's stop: a program running for the reply is stopped too
};

// Shows a step's activity line for as long as the guard lives, so it is cleared however the step ends.
class ActivityLine {
public:
    ActivityLine(AgentToolContext &context, const QString &text) : m_context(context)
    {
        m_context.setAgentActivityText(text);
    }
    ~ActivityLine() { m_context.setAgentActivityText(std::nullopt); }
    ActivityLine(const ActivityLine &) = delete;
    ActivityLine &operator=(const ActivityLine &) = delete;

private:
    AgentToolContext &m_context;
};
