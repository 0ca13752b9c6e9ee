#pragma once

#include <QList>
#include <QtGlobal>

class QProcess;

// The processes a child program starts, found and signalled as one tree: a program that forks helpers,
// backgrounds a job or detaches into a session of its own cannot leave them running when its run ends.
namespace ProcessTree {

// Makes the process that `process` starts next the leader of a new session and process group, without a
// controlling terminal, so that what it starts stays apart from the processes of this application.
void startInOwnGroup(QProcess &process);

// As startInOwnGroup(), and no process of the group can leave it (ProcessGroupSeal), so that signalGroup()
// reaches all of them at once, also those that fork and exit over and over.
void startInSealedGroup(QProcess &process);

// Sends `signal` to every process of the process group `group` (a program started in a group of its own
// leads it: the group has the program's process id), in one step that a fork under way cannot slip through.
void signalGroup(qint64 group, int signal);

// Makes this application the parent of every orphan among its descendants (instead of the system's first
// process), so that a detached helper of a run stays within reach. Idempotent.
void adoptOrphans();

// Every living process below `root`, parents before their children; `root` itself is not included.
QList<qint64> descendants(qint64 root);

// The living adopted orphans, children of this application outside its own process group (only programs of
// runs leave it), and everything below them; children in `spared` (the programs of other runs that are still
// going) and what is below them are left out.
QList<qint64> strays(const QList<qint64> &spared);

// Sends `signal` to each process; ends quietly for those that are already gone.
void signal(const QList<qint64> &processes, int signal);

// Collects the exit of every ended child outside this application's process group, except those in `keep`
// (children whose end someone else waits for), so that no zombie is left. Never waits.
void reapStrays(const QList<qint64> &keep);

} // namespace ProcessTree
