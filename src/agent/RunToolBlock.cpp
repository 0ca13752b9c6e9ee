// The run step: runs a workspace file with its interpreter under a time limit and shows the model how it
// ended and the end of what it printed. A run that fails leaves a signature (path, exit code, end of the
// output) by which the agent loop notices a model repeating the same failing run.
#include "agent/AgentToolBranches.h"
#include "agent/AgentToolServices.h"
#include "agent/ConfirmationGates.h"
#include "core/TextCut.h"
#include "workspace/WorkspaceKey.h"
#include "workspace/WorkspaceRunner.h"

namespace {

constexpr qsizetype outputTailLength = 4000;
constexpr qsizetype signatureTailLength = 300;

// The block's file, or the first working file that can run when the block names none.
std::optional<WorkspaceFile> entryFile(const AgentToolSession &session, const std::optional<QString> &path)
{
    if (path) {
        const WorkspaceFile *file = session.files.find(*path);
        return file ? std::optional(*file) : std::nullopt;
    }
    for (const QString &candidate : session.files.paths()) {
        if (WorkspaceRunner::command(candidate))
            return *session.files.find(candidate);
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<> AgentToolBranches::run(AgentToolSession &session, WorkspaceParser::RunEvent event)
{
    AgentToolContext &context = session.context;
    const std::optional<WorkspaceFile> entry = entryFile(session, event.path);
    if (!entry) {
        session.sections.append("### run\nERROR: file not found: " +
                                event.path.value_or("(no path given, and no runnable file exists)"));
        co_return;
    }
    const QString path = entry->path;
    if (!WorkspaceRunner::command(path)) {
        session.sections.append("### run " + path +
                                "\nERROR: can't run this file type. Runnable: .py .js .swift .rb .php .sh .zsh .pl "
                                ".lua .go — websites preview automatically instead of running.");
        co_return;
    }

    const std::optional<QUuid> conversationId = context.conversationId();
    // Tasks are named before they are awaited: GCC 12 mishandles temporaries inside a co_await expression.
    QCoro::Task<bool> gate = context.confirmationGates().confirmRunIfNeeded(path, conversationId);
    const bool allowed = co_await std::move(gate);
    if (!allowed) {
        session.sections.append("### run " + path + "\nSkipped — you didn't allow running generated code in this "
                                                    "conversation.");
        context.appendConsoleError("✗ run " + path + " — not allowed\n");
        co_return;
    }

    AgentToolServices &services = context.services();
    WorkspaceRunner::AgentRunOutcome outcome;
    {
        const ActivityLine activity(context, "Running " + path + "…");
        QCoro::Task<WorkspaceRunner::AgentRunOutcome> run =
            services.runner.agentRun(session.files.files(), *entry, workspaceKey(conversationId),
                                     services.runTimeLimitSeconds, session.cancellation);
        outcome = co_await std::move(run);
    }

    const QString tail = TextCut::tail(outcome.output, outputTailLength);
    const QString exitCode = QString::number(outcome.exitCode);
    QString section = "### run " + path + "\nexit code: " + exitCode;
    if (outcome.timedOut) {
        section += " (killed after " + QString::number(qint64(services.runTimeLimitSeconds)) +
                   "s — programs must finish on their own)";
    }
    section += "\noutput:\n" + (tail.isEmpty() ? QStringLiteral("(no output)") : tail);
    session.sections.append(section);

    if (outcome.exitCode == 0)
        session.errorSignature = std::nullopt;
    else
        session.errorSignature = path + "|" + exitCode + "|" + TextCut::tail(tail, signatureTailLength);
}
