#pragma once

#include <QString>
#include <QStringList>

class QProcess;

// The sandbox that programs of runs start in: they see the user's files as any program of the user would,
// but not the application's settings and data folders under any name it has had, nor the user's runtime folder and session bus (where
// the keyring answers), nor the folders of other runs and of previews: of those, only the run's own folder,
// mounted from a descriptor. Their processes live in a process-id namespace of their own, so that all of them
// end when the run's program ends or is killed.
namespace RunSandbox {

// True when the sandbox can start on this system (its program is installed and the system lets it create
// the namespaces it needs). Found out once, by starting a trivial program in it.
bool isAvailable();

// Makes `process` start `command` (a program followed by its arguments) inside the sandbox, in the open
// folder `folder` (FolderHandle), which the sandbox shows at `folderPath`. Call after the rest of the
// child's set-up; `folder` must stay open until the sandbox has started.
void prepare(QProcess &process, const QStringList &command, int folder, const QString &folderPath);

} // namespace RunSandbox
