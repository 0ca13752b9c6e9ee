#pragma once

#include "platform/SearchPath.h"

#include <QObject>
#include <QProcess>
#include <QStringDecoder>
#include <QStringList>
#include <QTimer>
#include <chrono>

// One program of a run and every process it starts. Inside the sandbox they share a process-id namespace
// that ends with the program; without it, the program leads a process group of its own that none of them
// can leave, ended as one, and the application adopts whatever they detach. Nothing of a run outlives it: what is still
// running when the program ends, is stopped, or the application quits is ended with it.
//
// The program gets the given environment (by default the reduced one of runs) and the null device as its
// input; its two output pipes are read as UTF-8 text, a character split between two reads carried over to the
// next. Stopping asks every process of the run to end and, after a short grace, ends them for good. When the
// program ends, what is still in its pipes is read before the end is reported; a background child cannot
// delay that report.
//
// The object deletes itself once the program has ended and no forced end is pending.
class RunProcess : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds terminationGrace{2000};
    // How often, during the grace, processes that appeared since the request are asked too.
    static constexpr std::chrono::milliseconds terminationRepeat{100};

    enum class Containment { sandbox, processTree };

    // Runs "/usr/bin/env" with `arguments` in `workingDirectory`, with `environment` (whose PATH is the
    // extended search path). The folder is taken as it is at the start: a link in its place is refused.
    RunProcess(const QStringList &arguments, const QString &workingDirectory, Containment containment,
               const QProcessEnvironment &environment = SearchPath::runEnvironment());
    ~RunProcess() override;

    // Launches the program; false, with the reason in `errorText`, when it could not be started (also when
    // its folder has been replaced by a link).
    bool start(QString &errorText);

    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

    // Asks every process of the run to end, and forces them to after the grace period.
    void terminate();

    // Nobody listens any more: no further output or end is reported, and the run is stopped.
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
    QList<qint64> processesToStop() const;
    void askToEnd();
    void forceEnd();
    void endLeftovers();
    void endForQuit();
    void deleteWhenSettled();

    QProcess m_process;
    QStringList m_command;
    QString m_workingDirectory;
    Containment m_containment;
    QStringDecoder m_stdoutDecoder{QStringDecoder::Utf8};
    QStringDecoder m_stderrDecoder{QStringDecoder::Utf8};
    QTimer m_graceTimer;
    QTimer m_repeatTimer;
    QList<qint64> m_askedToEnd;
    qint64 m_leader = 0;
    bool m_finished = false;
};
