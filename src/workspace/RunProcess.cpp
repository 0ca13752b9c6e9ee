#include "workspace/RunProcess.h"

#include "platform/ProcessGroup.h"
#include "platform/SearchPath.h"

#include <QCoreApplication>

RunProcess::RunProcess(const QStringList &arguments, const QString &workingDirectory)
{
    m_process.setProgram(QStringLiteral("/usr/bin/env"));
    m_process.setArguments(arguments);
    m_process.setWorkingDirectory(workingDirectory);
    m_process.setProcessEnvironment(SearchPath::environment());
    m_process.setStandardInputFile(QProcess::nullDevice());
    ProcessGroup::startInOwnGroup(m_process);

    m_graceTimer.setSingleShot(true);
    m_graceTimer.setInterval(terminationGrace);
    connect(&m_graceTimer, &QTimer::timeout, this, &RunProcess::forceEnd);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &RunProcess::readStandardOutput);
    connect(&m_process, &QProcess::readyReadStandardError, this, &RunProcess::readStandardError);
    connect(&m_process, &QProcess::finished, this, &RunProcess::onFinished);
    if (const QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &RunProcess::endForQuit);
}

bool RunProcess::start(QString &errorText)
{
    m_process.start();
    if (!m_process.waitForStarted()) {
        errorText = m_process.errorString();
        return false;
    }
    m_groupLeader = m_process.processId();
    return true;
}

void RunProcess::terminate()
{
    if (m_groupLeader == 0 || m_graceTimer.isActive())
        return;
    if (ProcessGroup::terminate(m_groupLeader))
        m_graceTimer.start();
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
    // Whatever reached the pipes before the end belongs to the run.
    readStandardOutput();
    readStandardError();
    emit ended(exitCode, exitStatus == QProcess::CrashExit);
    deleteWhenSettled();
}

void RunProcess::forceEnd()
{
    ProcessGroup::kill(m_groupLeader);
    deleteWhenSettled();
}

void RunProcess::endForQuit()
{
    // A program that ended on its own keeps whatever it left running in the background, as during the session.
    if (m_finished && !m_graceTimer.isActive())
        return;
    m_graceTimer.stop();
    forceEnd();
}

void RunProcess::deleteWhenSettled()
{
    // A pending forced end still has to reach the helpers the program left behind.
    if (m_finished && !m_graceTimer.isActive())
        deleteLater();
}
