// The computer-control step: checks a call of one of the desktop tools, asks the user when the gate says so,
// runs the tool and shows the model its answer. Nothing happens while computer control is switched off.
#include "agent/AgentToolBranches.h"
#include "agent/AgentToolServices.h"
#include "agent/ConfirmationGates.h"
#include "agent/ToolArguments.h"
#include "computer/DesktopControlStore.h"

namespace {

// Joins the names for the answer to an unknown tool, so that the model can choose from the tools
// it is really offered.
QString offeredWireNames()
{
    QStringList names;
    for (DesktopTool tool : DesktopTools::offeredToModels())
        names << DesktopTools::rawValue(tool);
    return names.join(", ");
}

} // namespace

// The checks run from the switch to the tool name, the JSON body and the required arguments, and
// each failure appends its one section and returns. The user is therefore asked only about a call
// that could be carried out. These early answers write no console line; from the gate on, every
// outcome does. The event is taken by value, so the coroutine owns it while it is suspended.
QCoro::Task<> AgentToolBranches::computerCall(AgentToolSession &session, WorkspaceParser::ComputerCallEvent event)
{
    AgentToolContext &context = session.context;
    AgentToolServices &services = context.services();
    if (!services.desktopControl.isEnabled()) {
        session.sections.append(QStringLiteral(
            "### computer\nERROR: Computer Control is turned off (Settings → Computer Control) — nothing was done."));
        co_return;
    }
    if (!event.tool) {
        session.sections.append(QStringLiteral(
            "### computer\nERROR: missing tool=\"...\" attribute — e.g. ```ovri:computer tool=\"list_directory\""));
        co_return;
    }
    const QString heading = "### " + *event.tool;
    // From here on the typed tool is used; the model's own spelling stays only in the heading.
    const std::optional<DesktopTool> tool = DesktopTools::fromRawValue(*event.tool);
    if (!tool) {
        session.sections.append(heading + "\nERROR: no computer tool named \"" + *event.tool +
                                "\" — nothing was done. The tools are exactly: " + offeredWireNames());
        co_return;
    }
    const std::optional<QJsonObject> arguments = ToolArguments::parseJSONObject(event.argumentsJSON);
    if (!arguments) {
        session.sections.append(heading + "\nERROR: the block body wasn't a valid JSON object — nothing was done.");
        co_return;
    }
    // Looks only for absent names, listing them together so that the model can mend the call in
    // one go.
    const QStringList missing = ToolArguments::missingNames(*arguments, DesktopTools::requiredParameterNames(*tool));
    if (!missing.isEmpty()) {
        session.sections.append(heading + "\n" + ToolArguments::missingArgumentsError(missing) +
                                " — nothing was done.");
        co_return;
    }

    const QString displayName = DesktopTools::displayName(*tool);
    // Tasks are named before they are awaited: GCC 12 mishandles temporaries inside a co_await expression.
    QCoro::Task<bool> gate =
        context.confirmationGates().confirmDesktopCallIfNeeded(*tool, *arguments, context.conversationId());
    const bool allowed = co_await std::move(gate);
    // A refusal is answered too, so the model learns that the action did not take place and does
    // not take silence for success.
    if (!allowed) {
        session.sections.append(heading + "\nSkipped — you didn't allow this action.");
        context.appendConsoleError("✗ computer: " + displayName + " — not allowed\n");
        co_return;
    }

    // Created after the gate, so the activity line does not claim that the tool is running while
    // the dialog still waits. It must stay a named local: a temporary would clear the line at
    // once, before the tool is awaited.
    const ActivityLine activity(context, "Running " + displayName + "…");
    QCoro::Task<DesktopResult> call = services.executeDesktopTool(*tool, *arguments, session.cancellation);
    const DesktopResult result = co_await std::move(call);
    // The text is bounded before the branch, so long error texts are cut in the same way as
    // results.
    const QString body = ToolArguments::cutForModel(result.text);
    if (!result.isError) {
        session.sections.append(heading + "\nOK:\n" + body);
        context.appendConsoleStatus("✓ computer: " + displayName + "\n");
    } else {
        session.sections.append(heading + "\nERROR:\n" + body);
        context.appendConsoleError("✗ computer: " + displayName + "\n");
    }
}
