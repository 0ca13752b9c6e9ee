#include "platform/ProcessTree.h"

#include "platform/ProcessGroupSeal.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct ProcessEntry {
    qint64 pid = 0;
    qint64 parent = 0;
    qint64 group = 0;
    bool ended = false; // a zombie: its exit has not been collected yet
};

// One look at every process of the system, from /proc/<pid>/stat.
QList<ProcessEntry> snapshot()
{
    QList<ProcessEntry> entries;
    const QStringList names = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        bool isNumber = false;
        const qint64 pid = name.toLongLong(&isNumber);
        if (!isNumber)
            continue;
        QFile stat("/proc/" + name + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid pgrp …"; the name may itself hold spaces and parentheses.
        const QByteArray line = stat.readAll();
        const qsizetype nameEnd = line.lastIndexOf(')');
        if (nameEnd < 0)
            continue;
        const QList<QByteArray> fields = line.mid(nameEnd + 2).split(' ');
        if (fields.size() < 3)
            continue;
        entries.append({pid, fields[1].toLongLong(), fields[2].toLongLong(), fields[0] == "Z"});
    }
    return entries;
}

QList<qint64> descendantsIn(const QList<ProcessEntry> &entries, const QList<qint64> &roots)
{
    QMultiHash<qint64, qint64> children;
    for (const ProcessEntry &entry : entries) {
        if (!entry.ended)
            children.insert(entry.parent, entry.pid);
    }
    QList<qint64> found;
    QList<qint64> pending = roots;
    while (!pending.isEmpty()) {
        const qint64 parent = pending.takeFirst();
        for (auto it = children.constFind(parent); it != children.cend() && it.key() == parent; ++it) {
            if (!found.contains(*it)) {
                found.append(*it);
                pending.append(*it);
            }
        }
    }
    return found;
}

// A child of this application that is not in its process group: a program of a run, or what one left behind.
bool isOutsideChild(const ProcessEntry &entry)
{
    return entry.parent == ::getpid() && entry.group != ::getpgrp();
}

} // namespace

void ProcessTree::startInOwnGroup(QProcess &process)
{
    // Runs in the child between fork and exec: only async-signal-safe calls belong here. A session of its own
    // also leaves the program without a controlling terminal, so nothing it runs can prompt on one.
    process.setChildProcessModifier([] { ::setsid(); });
}

void ProcessTree::startInSealedGroup(QProcess &process)
{
    // As above; the seal comes after the program's own new session, so that nothing it runs can leave that.
    process.setChildProcessModifier([] {
        ::setsid();
        ProcessGroupSeal::apply();
    });
}

void ProcessTree::signalGroup(qint64 group, int signal)
{
    if (group > 0)
        ::kill(pid_t(-group), signal);
}

void ProcessTree::adoptOrphans()
{
    ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
}

QList<qint64> ProcessTree::descendants(qint64 root)
{
    if (root <= 0)
        return {};
    return descendantsIn(snapshot(), {root});
}

QList<qint64> ProcessTree::strays(const QList<qint64> &spared)
{
    const QList<ProcessEntry> entries = snapshot();
    QList<qint64> adopted;
    for (const ProcessEntry &entry : entries) {
        if (isOutsideChild(entry) && !entry.ended && !spared.contains(entry.pid))
            adopted.append(entry.pid);
    }
    return adopted + descendantsIn(entries, adopted);
}

void ProcessTree::signal(const QList<qint64> &processes, int signal)
{
    for (const qint64 pid : processes) {
        if (pid > 0)
            ::kill(pid_t(pid), signal);
    }
}

void ProcessTree::reapStrays(const QList<qint64> &keep)
{
    for (const ProcessEntry &entry : snapshot()) {
        if (isOutsideChild(entry) && entry.ended && !keep.contains(entry.pid))
            ::waitpid(pid_t(entry.pid), nullptr, WNOHANG);
    }
}
