#include "platform/ProcessGroup.h"

#include <QProcess>
#include <csignal>
#include <unistd.h>

namespace {
bool signalGroup(qint64 leader, int signal)
{
    return leader > 0 && ::kill(pid_t(-leader), signal) == 0;
}
} // namespace

void ProcessGroup::startInOwnGroup(QProcess &process)
{
    // Runs in the child between fork and exec: only async-signal-safe calls belong here.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

bool ProcessGroup::terminate(qint64 leader)
{
    return signalGroup(leader, SIGTERM);
}

bool ProcessGroup::kill(qint64 leader)
{
    return signalGroup(leader, SIGKILL);
}
