#pragma once

#include <QString>
#include <QStringList>

class QProcess;

// The sandbox that programs of runs start in: they see the user's files as any program of the user would,
// but not the application's settings and data folders under any name it has had, nor the user's runtime folder and session bus (where
// the keyring answers), nor the folders of other runs and of previews: of those, only the run's own folder,
// mounted from a descriptor. Their processes live in a process-id namespace of their own, so that all of them
// end when the run's program ends or is killed.
//
// Each hidden folder is covered where it really is, whatever links lead to it: the path named goes through
// those links to the covered folder inside the sandbox too. Where the session bus listens at an address no
// file stands for (an abstract socket, a TCP port), runs get a network of their own that has only loopback.
namespace RunSandbox {

// True when the sandbox can start on this system (its program is installed and the system lets it create
// the namespaces it needs). Found out once, by starting a trivial program in it, without the walls of a run:
// a wall that cannot be built is the refusal of that run, never a reason to run outside the sandbox.
bool isAvailable();

// Makes `process` start `command` (a program followed by its arguments) inside the sandbox, in the open
// folder `folder` (FolderHandle). Call after the rest of the child's set-up; `folder` must stay open until
// the sandbox has started. The walls are tried first: false, with the reason in `error` and `process` left
// as it was, when one of them cannot be built here.
bool prepare(QProcess &process, const QStringList &command, int folder, QString &error);

} // namespace RunSandbox
