#pragma once

#include <QtGlobal>

class QProcess;

// A child program and everything it starts, as one unit that can be signalled together: a program that
// forks helpers or backgrounds a job cannot leave them running when its run is stopped.
namespace ProcessGroup {

// Makes the process that `process` starts next the leader of a new process group.
void startInOwnGroup(QProcess &process);

// Ask every process of the group led by `leader` to end (SIGTERM); false when the group has no process left.
bool terminate(qint64 leader);
// End every process of the group at once (SIGKILL); false when the group has no process left.
bool kill(qint64 leader);

} // namespace ProcessGroup
