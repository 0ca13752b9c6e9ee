/*
 * Runs one workspace file at a time as a child process and keeps its output as console chunks,
 * announced by signals. Both run() and agentRun() go through startRun(), which ends the previous
 * run, prepares the folder and starts the process. Output then arrives in append() and the end of
 * the process in finish(). An agent run also shares an AgentRun, which settleAgentRun() fills to
 * wake the waiting coroutine. The members describe the current run only, so late callbacks compare
 * themselves with them before acting.
 */
#include "workspace/WorkspaceRunner.h"

#include "core/TextCut.h"
#include "core/PlatformTerms.h"
#include "platform/RunSandbox.h"
#include "providers/CoroutineWakeup.h"
#include "workspace/MissingProgram.h"
#include "workspace/RunFolder.h"
#include "workspace/RunProcess.h"

#include <QTimer>
#include <algorithm>
#include <climits>

// The state of one agent run, shared between the waiting coroutine and the runner until the run settles.
struct WorkspaceRunner::AgentRun {
    // Holds what was appended as standard output or error, including messages about preparing the
    // files, but no status or command lines.
    QString collected;
    bool timedOut = false;
    QTimer timeLimit;
    // Empty until the run settles; the waiting coroutine loops on it.
    std::optional<AgentRunOutcome> outcome;
    CoroutineWakeup wakeup;
};

namespace {

const QString notIsolatedText = QStringLiteral(
    "Runs are not isolated on this system (bubblewrap is missing or cannot start here): a program can reach the "
    "keyring, Ovri's settings and data, and the run folders of other chats.");

bool isOutput(WorkspaceRunner::ChunkKind kind)
{
    return kind == WorkspaceRunner::ChunkKind::standardOutput || kind == WorkspaceRunner::ChunkKind::standardError;
}

QString endStatusText(int status, bool bySignal)
{
    // Tested first, because the status of a program ended by a signal is not an exit code to show.
    if (bySignal)
        return QStringLiteral("Stopped.");
    if (status == 0)
        return QStringLiteral("Finished (exit code 0).");
    return "Exited with code " + QString::number(status) + ".";
}

// Exit code 127 is what /usr/bin/env answers when it cannot find the interpreter, and what a shell answers
// when a script's own command is not installed: the error output tells which.
QString missingProgramText(const QString &tool, const QString &errorOutput)
{
    // If the error output names nothing or the interpreter itself, the runtime is missing. If a
    // Bash script fails on "jq", the message names "jq" instead.
    const std::optional<QString> missing = MissingProgram::namedIn(errorOutput);
    if (!missing || *missing == tool)
        return PlatformTerms::localized("Exit code 127 — that language's runtime isn't installed on this Mac.");
    return PlatformTerms::localized(QStringLiteral("Exit code 127 — the program “%1” isn't installed on this Mac."))
        .arg(*missing);
}

} // namespace

WorkspaceRunner &WorkspaceRunner::shared()
{
    // Never deleted, so it is not destroyed among the static objects at program exit.
    static auto *runner = new WorkspaceRunner;
    return *runner;
}

WorkspaceRunner::WorkspaceRunner(Sandboxing sandboxing, QObject *parent)
    : QObject(parent), m_sandboxing(sandboxing)
{
}

bool WorkspaceRunner::runsSandboxed()
{
    return m_sandboxing == Sandboxing::whenAvailable && RunSandbox::isAvailable();
}

std::optional<WorkspaceRunner::Command> WorkspaceRunner::command(const QString &path)
{
    const QString name = path.section('/', -1);
    const qsizetype dot = name.lastIndexOf('.');
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toLower();

    // First match wins, and the extension is already in lower case: "build.SH" runs with bash. The
    // extra arguments go before the file, which makes "go run ./main.go".
    static const QList<std::pair<QStringList, Command>> interpreters{
        {{"py"}, {"python3", {}}},
        {{"js", "mjs", "cjs"}, {"node", {}}},
        {{"rb"}, {"ruby", {}}},
        {{"php"}, {"php", {}}},
        {{"swift"}, {"swift", {}}},
        {{"sh", "bash"}, {"bash", {}}},
        {{"zsh"}, {"zsh", {}}},
        {{"pl"}, {"perl", {}}},
        {{"lua"}, {"lua", {}}},
        {{"go"}, {"go", {"run"}}},
    };
    for (const auto &[extensions, command] : interpreters) {
        if (extensions.contains(extension))
            return command;
    }
    return std::nullopt;
}

void WorkspaceRunner::run(const QList<WorkspaceFile> &files, const WorkspaceFile &entry, const QString &workspaceKey)
{
    startRun(files, entry, workspaceKey, nullptr);
}

void WorkspaceRunner::startRun(const QList<WorkspaceFile> &files, const WorkspaceFile &entry,
                               const QString &workspaceKey, std::shared_ptr<AgentRun> agentRun)
{
    // An unsupported file returns before anything is torn down, so a program already running goes
    // on.
    const std::optional<Command> interpreter = command(entry.path);
    if (!interpreter)
        return;

    // Must come before the new agent run is stored, since it settles whatever m_agentRun holds; in
    // the other order the new run would end with -1 at once.
    teardownQuietly();
    m_agentRun = std::move(agentRun);
    resetConsole();

    const bool sandboxed = runsSandboxed();
    // The exchange sets the flag on the first unsandboxed run, so each runner tells this once. It
    // has to follow the console reset, which would wipe it, and appendRaw() keeps it out of the
    // output count.
    if (!sandboxed && !std::exchange(m_toldRunsAreNotIsolated, true))
        appendRaw(ChunkKind::status, statusLine(notIsolatedText));

    QString error;
    QStringList skipped;
    const QString folder = RunFolder::prepare(workspaceKey, files, skipped, error);
    // No process exists at this point. agentRun() notices that nothing is running and returns the
    // collected message.
    if (folder.isEmpty()) {
        append(ChunkKind::standardError, "Could not prepare the project files: " + error + "\n");
        return;
    }
    for (const QString &line : skipped)
        append(ChunkKind::standardError, line + "\n");

    // Kept for finish(), which needs the interpreter's name to explain exit code 127.
    m_tool = interpreter->tool;
    const QStringList interpreterArguments = QStringList{interpreter->tool} + interpreter->extraArgs;
    append(ChunkKind::command, "$ " + (interpreterArguments + QStringList{entry.path}).join(' ') + "\n");

    // The entry is named relative to the folder, so that no file name reads as an option of the interpreter.
    auto *process = new RunProcess(interpreterArguments + QStringList{"./" + entry.path}, folder,
                                   sandboxed ? RunProcess::Containment::sandbox
                                             : RunProcess::Containment::processTree);
    connect(process, &RunProcess::standardOutput, this, [this](const QString &text) {
        append(ChunkKind::standardOutput, text);
    });
    connect(process, &RunProcess::standardError, this, [this](const QString &text) {
        append(ChunkKind::standardError, text);
    });
    connect(process, &RunProcess::ended, this, [this, process](int status, bool bySignal) {
        finish(process, status, bySignal);
    });
    // The process becomes m_process only once it has started, so a failed one can be deleted here
    // with nothing else pointing to it.
    if (!process->start(error)) {
        delete process;
        append(ChunkKind::standardError, "Could not start " + interpreter->tool + ": " + error + "\n");
        appendRaw(ChunkKind::status, statusLine("Failed to start."));
        return;
    }
    // Set before the signal goes out, so that a listener which calls stop() at once finds the
    // process.
    m_process = process;
    setRunning(true);
}

void WorkspaceRunner::stop()
{
    // Only asks the process to end; the running state changes later, when finish() is called.
    if (m_isRunning && m_process)
        m_process->terminate();
}

void WorkspaceRunner::clear()
{
    // Ignored during a run: a reset would also set the output count back to zero and let the
    // program exceed the cap.
    if (!m_isRunning)
        resetConsole();
}

void WorkspaceRunner::appendRaw(ChunkKind kind, const QString &text)
{
    if (isOutput(kind) && m_agentRun)
        m_agentRun->collected += text;

    // Neighbouring text of one kind shares a chunk: two reads of standard output and then one of
    // standard error make two chunks. The signals carry the index of the chunk that changed.
    if (!m_chunks.isEmpty() && m_chunks.last().kind == kind) {
        m_chunks.last().text += text;
        emit chunkExtended(int(m_chunks.size() - 1));
    } else {
        m_chunks.append({QUuid::createUuid(), kind, text});
        emit chunkAppended(int(m_chunks.size() - 1));
    }
}

// Counts text towards the output cap, the command line and error messages included. Text that must
// appear regardless goes straight to appendRaw().
void WorkspaceRunner::append(ChunkKind kind, const QString &text)
{
    if (m_totalOutputChars >= outputCap)
        return;
    m_totalOutputChars += TextCut::weight(text);
    appendRaw(kind, text);
    if (m_totalOutputChars < outputCap)
        return;
    // The read that reaches the cap is shown whole; everything after it is dropped.
    appendRaw(ChunkKind::status, "\n● Output truncated after " + QString::number(outputCap / 1000) +
                                     "k characters — stopping the process.\n");
    // There may be no process yet, as the lines about skipped files are counted before the start.
    if (m_process)
        m_process->terminate();
}

QString WorkspaceRunner::statusLine(const QString &text) const
{
    // Begins with a line break unless the console is empty, because a program's last output may
    // lack one.
    return (m_chunks.isEmpty() ? QString() : QStringLiteral("\n")) + "● " + text + "\n";
}

void WorkspaceRunner::finish(RunProcess *process, int status, bool bySignal)
{
    // Ignores a process that a newer run has replaced, so its end cannot change the state of that
    // run.
    if (m_process != process)
        return;
    // The text is made first, while the chunks still hold this run's errors. The runner is marked
    // idle before the agent run settles, so the woken coroutine does not find the ended process.
    const bool notFound = !bySignal && status == 127;
    appendRaw(ChunkKind::status,
              statusLine(notFound ? missingProgramText(m_tool, errorOutput()) : endStatusText(status, bySignal)));
    m_process = nullptr;
    setRunning(false);
    settleAgentRun(status);
}

QString WorkspaceRunner::errorOutput() const
{
    QString text;
    // startRun() empties the console, so what is found here belongs to the current run.
    for (const ConsoleChunk &chunk : m_chunks) {
        if (chunk.kind == ChunkKind::standardError)
            text += chunk.text;
    }
    return text;
}

// Ends the current run without a status line in the console. A waiting agent gets status -1 with
// the output so far, and clearing m_process makes finish() ignore the old process.
void WorkspaceRunner::teardownQuietly()
{
    settleAgentRun(-1);
    if (m_process) {
        m_process->abandon();
        m_process = nullptr;
    }
    setRunning(false);
}

void WorkspaceRunner::settleAgentRun(int status)
{
    if (!m_agentRun)
        return;
    // Taken out of the member first, so a second call finds nothing to settle, while the local
    // pointer keeps the run alive through the wake-up.
    const std::shared_ptr<AgentRun> run = std::exchange(m_agentRun, nullptr);
    run->timeLimit.stop();
    run->outcome = AgentRunOutcome{status, std::exchange(run->collected, {}), run->timedOut};
    run->wakeup.notify();
}

void WorkspaceRunner::setRunning(bool running)
{
    if (m_isRunning == running)
        return;
    m_isRunning = running;
    emit isRunningChanged();
}

void WorkspaceRunner::resetConsole()
{
    m_chunks.clear();
    m_totalOutputChars = 0;
    emit chunksReset();
}

// The parameters are taken by value because the coroutine outlives the call that started it, and
// references could dangle once it is suspended.
QCoro::Task<WorkspaceRunner::AgentRunOutcome> WorkspaceRunner::agentRun(QList<WorkspaceFile> files,
                                                                        WorkspaceFile entry, QString workspaceKey,
                                                                        double timeoutSeconds,
                                                                        CancellationToken cancellation)
{
    if (!command(entry.path))
        co_return AgentRunOutcome{-1, QStringLiteral("unsupported file type"), false};

    const auto run = std::make_shared<AgentRun>();
    startRun(files, entry, workspaceKey, run);
    // startRun() returns nothing, so failure shows in these members. The run is detached here so
    // that a later teardown does not settle it again.
    if (!m_isRunning || !m_process) {
        // The files could not be written or the program not started; the collected text says why.
        if (m_agentRun == run)
            m_agentRun = nullptr;
        const QString output = std::exchange(run->collected, {});
        co_return AgentRunOutcome{-1, output.isEmpty() ? QStringLiteral("the process failed to start") : output,
                                  false};
    }

    const qint64 wholeSeconds = qint64(timeoutSeconds);
    run->timeLimit.setSingleShot(true);
    // Capped before the cast, since a larger value would not fit an int. A limit of 2.5 seconds
    // waits 2500 ms, but the message says "2s".
    run->timeLimit.setInterval(int(std::min(timeoutSeconds * 1000.0, double(INT_MAX))));
    // Captures a raw pointer, because a shared one held by the run's own timer would keep the run
    // alive for ever. Comparing it with m_agentRun shows whether this run is still the current
    // one.
    connect(&run->timeLimit, &QTimer::timeout, this, [this, raw = run.get(), wholeSeconds] {
        if (m_agentRun.get() != raw || !m_process || !m_isRunning)
            return;
        // Set before the process is stopped, so that the outcome finish() settles later carries
        // it.
        raw->timedOut = true;
        appendRaw(ChunkKind::status, "● Timed out after " + QString::number(wholeSeconds) + "s — stopping.\n");
        m_process->terminate();
    });
    run->timeLimit.start();

    const auto stopOnCancel = [this, raw = run.get()] {
        if (m_agentRun.get() == raw && m_process && m_isRunning)
            m_process->terminate();
    };
    // A token cancelled earlier may not signal again, so that case is handled directly. Otherwise
    // the connection is tied to the run's wakeup object and ends with it.
    if (cancellation.isCancelled())
        stopOnCancel();
    else
        connect(cancellation.signal(), &CancellationSignal::cancelled, &run->wakeup, stopOnCancel);

    // Checks the outcome before each wait: a run that has already settled returns at once, and a
    // wake-up without an outcome waits again.
    while (!run->outcome)
        co_await run->wakeup.next();
    co_return *run->outcome;
}
