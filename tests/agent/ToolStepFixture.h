/*
 * Builds everything one tool step needs and runs a reply through it until the executor is done.
 * `execute` gives the reply to the executor, which works on the context; the context hands out the
 * services, and the desktop service records its call and gives the prepared answer. The stores and
 * lists live as long as the fixture, so a second `execute` meets what the first one left. Set
 * `desktopAnswer` before calling `execute`.
 */
#pragma once
// One chat for the outside-acting tool steps: fresh settings, gates and switches, its own workspace runner and
// MCP connections, and a desktop tool whose answer the test chooses. Replies go through the real executor.

#include "FakeAgentToolContext.h"
#include "agent/AgentToolExecutor.h"
#include "agent/AgentToolServices.h"
#include "agent/ConfirmationGates.h"
#include "app/AlwaysAllowStore.h"
#include "chat/WebSearchStore.h"
#include "computer/DesktopControlStore.h"
#include "mcp/MCPConnectionStore.h"
#include "support/TaskRunner.h"
#include "support/TestEnvironment.h"
#include "workspace/WorkspaceRunner.h"

#include <QCoroTask>

class ToolStepContext : public FakeAgentToolContext {
public:
    ToolStepContext(ConfirmationGates &gates, AgentToolServices &services)
        : FakeAgentToolContext(gates), m_services(services)
    {
    }
    AgentToolServices &services() override { return m_services; }

private:
    AgentToolServices &m_services;
};

struct ToolStepFixture {
    // The order of the members matters: they are built from top to bottom and destroyed in
    // reverse, and later ones are built from earlier ones, such as `context` from `gates` and
    // `services`.
    TestEnvironment environment;
    std::unique_ptr<UserDefaults> defaults = environment.openDefaults();
    AlwaysAllowStore alwaysAllow{*defaults};
    ConfirmationGates gates{*defaults, alwaysAllow};
    WorkspaceRunner runner;
    MCPConnectionStore connections;
    WebSearchStore webSearch{*defaults};
    DesktopControlStore desktopControl{*defaults};
    QList<std::pair<DesktopTool, QJsonObject>> desktopCalls;
    DesktopResult desktopAnswer{false, QStringLiteral("done")};
    // The cancellation token is left unnamed because the fake answers at once and has nothing to
    // stop.
    AgentToolServices services{runner, connections, webSearch, desktopControl,
                               [this](DesktopTool tool, QJsonObject arguments, CancellationToken) -> QCoro::Task<DesktopResult> {
                                   desktopCalls.append({tool, arguments});
                                   DesktopResult answer = desktopAnswer; // co_return of a member would move it away
                                   co_return answer;
                               }};
    ToolStepContext context{gates, services};
    AgentToolExecutor executor{context};

    std::optional<AgentToolRun> execute(const QString &reply, CancellationToken cancellation = {})
    {
        return TaskRunner::run(executor.executeAgentTools(reply, cancellation));
    }
};

inline QString fenced(const QString &info, const QString &body = {})
{
    // A line break is added only when the body lacks one, so the closing fence starts its own
    // line. An empty body adds no blank line: the info "ovri:ls" alone gives two fence lines and
    // nothing between them.
    return "```" + info + "\n" + body + (body.isEmpty() || body.endsWith('\n') ? "" : "\n") + "```\n";
}
