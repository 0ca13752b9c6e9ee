#pragma once

#include <QObject>
#include <QProcess>
#include <QStringDecoder>
#include <QStringList>
#include <QTimer>
#include <chrono>

// One program of a run. It starts in a process group of its own, so that stopping it also ends whatever it
// started; its two output pipes are read as UTF-8 text, a character split between two reads carried over to
// the next. Stopping asks the whole group to end and, after a short grace, ends it for good. When the program
// ends, what is still in its pipes is read before the end is reported; a background child that keeps a pipe
// open cannot delay that report.
//
// When the application quits, a program that is still running (or still in its grace) is ended with everything
// it started: nobody would be left to see it or to stop it.
//
// The object deletes itself once the program has ended and no forced end is pending.
class RunProcess : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds terminationGrace{2000};

    // Runs "/usr/bin/env" with `arguments` in `workingDirectory`, on the extended search path, with the
    // null device as its input.
    RunProcess(const QStringList &arguments, const QString &workingDirectory);

    // Launches the program; false, with the reason in `errorText`, when it could not be started.
    bool start(QString &errorText);

    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

    // Asks the program and everything it started to end, and forces them to after the grace period.
    void terminate();

    // Nobody listens any more: no further output or end is reported, and the program is stopped.
    void abandon();

signals:
    void standardOutput(const QString &text);
    void standardError(const QString &text);
    // `status` is the exit status, or the number of the signal that ended the program when `bySignal`.
    void ended(int status, bool bySignal);

private:
    void readStandardOutput();
    void readStandardError();
    void onFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void forceEnd();
    void endForQuit();
    void deleteWhenSettled();

    QProcess m_process;
    QStringDecoder m_stdoutDecoder{QStringDecoder::Utf8};
    QStringDecoder m_stderrDecoder{QStringDecoder::Utf8};
    QTimer m_graceTimer;
    qint64 m_groupLeader = 0;
    bool m_finished = false;
};
