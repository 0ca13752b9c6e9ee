#include "workspace/RunProcess.h"

#include "platform/FolderHandle.h"
#include "platform/ProcessTree.h"
#include "platform/RunSandbox.h"
#include "platform/SearchPath.h"

#include <QCoreApplication>
#include <QSet>
#include <csignal>

namespace {

// The programs of runs that have not ended yet. They and their ends belong to their own RunProcess: a sweep
// for the strays of another run neither ends nor collects them.
QList<qint64> &unfinishedLeaders()
{
    static QList<qint64> leaders;
    return leaders;
}

// A signal that ends the program inside the sandbox comes back as the exit status 128 + its number, as a
// shell reports it.
constexpr int signalStatusBase = 128;

} // namespace

RunProcess::RunProcess(const QStringList &arguments, const QString &workingDirectory, Containment containment,
                       const QProcessEnvironment &environment)
    : m_command(QStringList{QStringLiteral("/usr/bin/env")} + arguments),
      m_workingDirectory(workingDirectory),
      m_containment(containment)
{
    m_process.setProcessEnvironment(environment);
    m_process.setStandardInputFile(QProcess::nullDevice());

    m_graceTimer.setSingleShot(true);
    m_graceTimer.setInterval(terminationGrace);
    connect(&m_graceTimer, &QTimer::timeout, this, &RunProcess::forceEnd);
    m_repeatTimer.setInterval(terminationRepeat);
    connect(&m_repeatTimer, &QTimer::timeout, this, &RunProcess::askToEnd);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &RunProcess::readStandardOutput);
    connect(&m_process, &QProcess::readyReadStandardError, this, &RunProcess::readStandardError);
    connect(&m_process, &QProcess::finished, this, &RunProcess::onFinished);
    if (const QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &RunProcess::endForQuit);
}

RunProcess::~RunProcess()
{
    unfinishedLeaders().removeAll(m_leader);
}

bool RunProcess::start(QString &errorText)
{
    // The program gets the folder that is opened here, never one that a link in its place points to.
    const Descriptor folder = FolderHandle::open(m_workingDirectory, errorText);
    if (!folder.isOpen())
        return false;
    if (m_containment == Containment::sandbox) {
        ProcessTree::startInOwnGroup(m_process);
        if (!RunSandbox::prepare(m_process, m_command, folder.get(), errorText))
            return false;
    } else {
        m_process.setProgram(m_command.first());
        m_process.setArguments(m_command.mid(1));
        ProcessTree::startInSealedGroup(m_process);
        ProcessTree::adoptOrphans();
        FolderHandle::startIn(m_process, folder.get());
    }
    m_process.start();
    if (!m_process.waitForStarted()) {
        errorText = m_process.errorString();
        return false;
    }
    m_leader = m_process.processId();
    unfinishedLeaders().append(m_leader);
    return true;
}

QList<qint64> RunProcess::processesToStop() const
{
    // The program's own process id stays ours until its end is collected; after that only adopted strays are
    // left to look for (a sandbox has then ended with all its processes).
    QList<qint64> processes;
    if (!m_finished)
        processes = QList<qint64>{m_leader} + ProcessTree::descendants(m_leader);
    if (m_containment == Containment::processTree) {
        QList<qint64> otherRuns = unfinishedLeaders();
        otherRuns.removeAll(m_leader);
        processes += ProcessTree::strays(otherRuns);
    }
    return processes;
}

void RunProcess::terminate()
{
    if (m_leader == 0 || m_graceTimer.isActive())
        return;
    if (m_containment == Containment::processTree)
        ProcessTree::signalGroup(m_leader, SIGTERM);
    askToEnd();
    m_graceTimer.start();
    m_repeatTimer.start();
}

void RunProcess::askToEnd()
{
    // The sandbox itself would end everything at once on this request; the processes inside get it instead,
    // also those that were still starting when it was made.
    QList<qint64> processes = processesToStop();
    if (m_containment == Containment::sandbox)
        processes.removeAll(m_leader);
    processes.removeIf([this](qint64 pid) { return m_askedToEnd.contains(pid); });
    ProcessTree::signal(processes, SIGTERM);
    m_askedToEnd += processes;
}

void RunProcess::abandon()
{
    disconnect(this, nullptr, nullptr, nullptr);
    terminate();
    deleteWhenSettled();
}

void RunProcess::readStandardOutput()
{
    const QString text = m_stdoutDecoder.decode(m_process.readAllStandardOutput());
    if (!text.isEmpty())
        emit standardOutput(text);
}

void RunProcess::readStandardError()
{
    const QString text = m_stderrDecoder.decode(m_process.readAllStandardError());
    if (!text.isEmpty())
        emit standardError(text);
}

void RunProcess::onFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    m_finished = true;
    m_repeatTimer.stop();
    // The sweep below is the forced end: a later one would find only the strays of whatever runs next.
    m_graceTimer.stop();
    unfinishedLeaders().removeAll(m_leader);
    endLeftovers();
    // Whatever reached the pipes before the end belongs to the run.
    readStandardOutput();
    readStandardError();
    const bool endedBySignalInside = m_containment == Containment::sandbox && exitStatus == QProcess::NormalExit &&
                                     exitCode > signalStatusBase && exitCode < signalStatusBase + NSIG;
    if (endedBySignalInside)
        emit ended(exitCode - signalStatusBase, true);
    else
        emit ended(exitCode, exitStatus == QProcess::CrashExit);
    deleteWhenSettled();
}

void RunProcess::forceEnd()
{
    m_repeatTimer.stop();
    endLeftovers();
    deleteWhenSettled();
}

void RunProcess::endLeftovers()
{
    // Without the sandbox, the program's group holds every process of the run however fast they fork, and
    // ends at once. The rounds below find the rest (in the sandbox, all of it). Processes killed in one round
    // cannot start others; a process started while a round was under way is found by the next one.
    if (m_containment == Containment::processTree)
        ProcessTree::signalGroup(m_leader, SIGKILL);
    QSet<qint64> killed;
    for (int round = 0; round < 20; ++round) {
        const QList<qint64> processes = processesToStop();
        if (QSet<qint64>(processes.cbegin(), processes.cend()).subtract(killed).isEmpty())
            break;
        ProcessTree::signal(processes, SIGKILL);
        killed.unite(QSet<qint64>(processes.cbegin(), processes.cend()));
    }
    if (m_containment == Containment::processTree) {
        ProcessTree::reapStrays(unfinishedLeaders());
        // What was killed just now ends a moment later.
        if (const QCoreApplication *application = QCoreApplication::instance())
            QTimer::singleShot(terminationRepeat * 5, application, [] { ProcessTree::reapStrays(unfinishedLeaders()); });
    }
}

void RunProcess::endForQuit()
{
    // A program that has ended took everything of its run with it.
    if (m_finished && !m_graceTimer.isActive())
        return;
    m_graceTimer.stop();
    forceEnd();
}

void RunProcess::deleteWhenSettled()
{
    // A pending forced end still has to reach the processes the program left behind while it runs.
    if (m_finished && !m_graceTimer.isActive())
        deleteLater();
}
