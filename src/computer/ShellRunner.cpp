#include "computer/ShellRunner.h"

#include "computer/CommandWords.h"
#include "computer/DesktopPaths.h"
#include "core/TextCut.h"
#include "platform/SearchPath.h"
#include "workspace/RunProcess.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QtConcurrentRun>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <algorithm>

namespace {

const QString shell = QStringLiteral("/bin/zsh");

QString timeOutText(std::chrono::milliseconds limit)
{
    return "Timed out after " + QString::number(std::chrono::duration_cast<std::chrono::seconds>(limit).count()) +
           "s and was stopped. A command run this way has to finish on its own.";
}

QString outputText(const QString &output)
{
    if (!TextCut::exceeds(output, ShellRunner::outputCap))
        return output;
    return TextCut::head(output, ShellRunner::outputCap) + "\n…(output truncated at " +
           QString::number(ShellRunner::outputCap / 1000) + "k characters)";
}

// One run of the shell: gathers the output while the command runs and settles exactly once, by the end of the
// shell, the time limit or a stop; whatever settles it first wins and later outcomes are dropped.
class ShellRun : public QObject {
    Q_OBJECT
public:
    ShellRun(const QString &command, const QString &folder, std::chrono::milliseconds limit)
        // The shell sends its errors into the output stream, so both arrive in the order written.
        // The user confirmed the command, so it runs as it would in a terminal of the session.
        : m_process(new RunProcess({shell, "-c", "exec 2>&1\n" + command}, folder, RunProcess::Containment::processTree,
                                   SearchPath::sessionEnvironment())),
          m_limit(limit)
    {
        connect(m_process, &RunProcess::standardOutput, this, &ShellRun::gather);
        connect(m_process, &RunProcess::standardError, this, &ShellRun::gather);
        connect(m_process, &RunProcess::ended, this, &ShellRun::onEnded);
        m_watchdog.setSingleShot(true);
        m_watchdog.setInterval(limit);
        connect(&m_watchdog, &QTimer::timeout, this, [this] { endWith({true, timeOutText(m_limit)}); });
    }

    ~ShellRun() override
    {
        if (m_process)
            m_process->abandon();
    }

    void start()
    {
        QString errorText;
        if (!m_process->start(errorText)) {
            endWith({true, "Couldn't start the command: " + errorText});
            return;
        }
        m_watchdog.start();
    }

    void stop() { endWith({true, QStringLiteral("Stopped before it finished.")}); }

signals:
    void settled(const DesktopResult &result);

private:
    void gather(const QString &text)
    {
        // Past the cap the rest is read and dropped, so a chatty command neither blocks nor fills memory.
        if (!TextCut::exceeds(m_output, ShellRunner::outputCap))
            m_output += text;
    }

    void onEnded(int status, bool bySignal)
    {
        m_process = nullptr; // it deletes itself now that it has ended
        const int exitStatus = bySignal ? 128 + status : status;
        endWith({exitStatus != 0, "exit code: " + QString::number(exitStatus) + "\n" +
                                      (m_output.isEmpty() ? QStringLiteral("(no output)") : outputText(m_output))});
    }

    void endWith(const DesktopResult &result)
    {
        if (m_settled)
            return;
        m_settled = true;
        m_watchdog.stop();
        if (m_process) {
            m_process->abandon(); // asks the whole run to end and forces it after a short grace
            m_process = nullptr;
        }
        emit settled(result);
    }

    QPointer<RunProcess> m_process;
    std::chrono::milliseconds m_limit;
    QTimer m_watchdog;
    QString m_output;
    bool m_settled = false;
};

} // namespace

bool ShellRunner::mentionsSudo(const QString &command)
{
    static const QSet<QString> adminPrograms{"sudo", "sudoedit", "su", "pkexec", "doas"};
    // A line that nests command lines too deep to be read could hide one.
    const std::optional<QStringList> programs = CommandWords::of(command);
    return !programs || std::any_of(programs->begin(), programs->end(), [](const QString &program) {
               return adminPrograms.contains(program.section('/', -1).toLower());
           });
}

QCoro::Task<DesktopResult> ShellRunner::run(QJsonObject arguments, CancellationToken stop,
                                            std::chrono::milliseconds limit)
{
    const QJsonValue commandValue = arguments.value("command");
    const QString command = commandValue.isString() ? commandValue.toString().trimmed() : QString();
    if (command.isEmpty())
        co_return DesktopResult{true, QStringLiteral("missing a non-empty \"command\"")};
    // Read on a worker: a long line takes a while, and the window goes on meanwhile.
    if (co_await QtConcurrent::run(mentionsSudo, command))
        co_return DesktopResult{true, QStringLiteral("Refused: this runs commands as you, never as root. Drop the sudo "
                                                     "— if the task genuinely needs admin rights, ask the user to do "
                                                     "it themselves.")};

    QString folder = DesktopPaths::home();
    const QJsonValue folderValue = arguments.value("working_directory");
    if (folderValue.isString()) {
        folder = DesktopPaths::normalized(folderValue.toString());
        if (!QFileInfo(folder).isDir())
            co_return DesktopResult{true, "working_directory isn't a directory: " + folder};
    }
    if (stop.isCancelled())
        co_return DesktopResult{true, QStringLiteral("Stopped before it finished.")};

    ShellRun run(command, folder, limit);
    QObject::connect(stop.signal(), &CancellationSignal::cancelled, &run, &ShellRun::stop);
    auto settled = qCoro(&run, &ShellRun::settled);
    // A start failure settles at once, before the wait begins: it is queued so the wait sees it.
    QTimer::singleShot(0, &run, &ShellRun::start);
    const DesktopResult result = co_await std::move(settled);
    co_return result;
}

#include "ShellRunner.moc"
