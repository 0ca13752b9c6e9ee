#include "platform/ChildLifetime.h"

#include <QProcess>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

void ChildLifetime::endWithApplication(QProcess &process)
{
    const pid_t application = ::getpid();
    // Runs in the child between fork and exec: only async-signal-safe calls belong here.
    process.setChildProcessModifier([application] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != application) // the application ended before the request took hold
            ::_exit(1);
    });
}
