#pragma once

#include "agent/WorkspaceFile.h"
#include "core/CancellationToken.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <memory>
#include <optional>

class RunProcess;

// Runs the entry file of a chat's code workspace with an installed interpreter, from a fresh copy of the
// workspace files in a private run folder, and keeps the one run console of the application: chunks of
// command, output and status text. The console is also the activity log of the agent loop (appendRaw).
// Starting a run replaces whatever run was going. Lives on the main thread.
class WorkspaceRunner : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
public:
    enum class ChunkKind { command, standardOutput, standardError, status };

    struct ConsoleChunk {
        QUuid id;
        ChunkKind kind;
        QString text;
        bool operator==(const ConsoleChunk &) const = default;
    };

    // The interpreter of a file type: a program name found on the search path, and its extra arguments.
    struct Command {
        QString tool;
        QStringList extraArgs;
        bool operator==(const Command &) const = default;
    };

    struct AgentRunOutcome {
        int exitCode = -1; // exit status, or the number of the signal that ended it; -1 when nothing ran
        QString output;    // standard output and standard error in the order they reached the console
        bool timedOut = false;
        bool operator==(const AgentRunOutcome &) const = default;
    };

    // The most characters one run may add to the console before it is stopped.
    static constexpr qint64 outputCap = 200'000;

    // Whether runs start in the sandbox when the system allows it, or never do (their processes are then
    // still found and ended, but the keyring and the application's folders stay in their reach).
    enum class Sandboxing { whenAvailable, never };

    static WorkspaceRunner &shared();
    explicit WorkspaceRunner(Sandboxing sandboxing = Sandboxing::whenAvailable, QObject *parent = nullptr);

    // The interpreter for `path` by its extension (lower-cased), or none when the file type cannot run.
    static std::optional<Command> command(const QString &path);

    // Starts running `entry` (one of `files`) in the run folder of `workspaceKey` (the conversation's id as
    // upper-case UUID text, or "draft") and returns at once. Does nothing when the entry cannot run.
    void run(const QList<WorkspaceFile> &files, const WorkspaceFile &entry, const QString &workspaceKey);

    // Stops the current run; its end is reported like any other ("Stopped.").
    void stop();

    // Empties the console unless a run is going.
    void clear();

    // Adds text to the console without counting it against the cap: to the last chunk when it has the same
    // kind, else as a new chunk. Output text also goes to the agent run that is collecting, if any.
    void appendRaw(ChunkKind kind, const QString &text);

    // Runs `entry` for the agent loop and waits until it ends, is stopped, or `timeoutSeconds` pass (it is
    // then stopped and the outcome marked timed out). Cancelling `cancellation` stops the program. Never
    // throws: a file type without interpreter gives -1 with "unsupported file type", a run that could not
    // start gives -1 with its error line (or "the process failed to start").
    QCoro::Task<AgentRunOutcome> agentRun(QList<WorkspaceFile> files, WorkspaceFile entry, QString workspaceKey,
                                          double timeoutSeconds, CancellationToken cancellation = {});

    const QList<ConsoleChunk> &chunks() const { return m_chunks; }
    bool isRunning() const { return m_isRunning; }
    qint64 totalOutputChars() const { return m_totalOutputChars; }

signals:
    void isRunningChanged();
    void chunkAppended(int index);  // a new chunk at the end
    void chunkExtended(int index);  // more text in the chunk at `index`
    void chunksReset();             // the console was emptied

private:
    struct AgentRun;

    // Starts a run; `agentRun` (none for a run from the panel) collects its output and waits for its end.
    void startRun(const QList<WorkspaceFile> &files, const WorkspaceFile &entry, const QString &workspaceKey,
                  std::shared_ptr<AgentRun> agentRun);
    // The capped append of the run's own text.
    void append(ChunkKind kind, const QString &text);
    QString statusLine(const QString &text) const;
    void finish(RunProcess *process, int status, bool bySignal);
    // The standard error text of the console, all chunks of it in order.
    QString errorOutput() const;
    void teardownQuietly();
    void settleAgentRun(int status);
    void setRunning(bool running);
    void resetConsole();
    bool runsSandboxed();

    Sandboxing m_sandboxing;
    bool m_toldRunsAreNotIsolated = false;
    QList<ConsoleChunk> m_chunks;
    bool m_isRunning = false;
    QPointer<RunProcess> m_process;
    QString m_tool; // the interpreter of the latest run
    qint64 m_totalOutputChars = 0;
    std::shared_ptr<AgentRun> m_agentRun; // the agent run that collects and waits, if any
};
