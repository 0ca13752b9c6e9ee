#pragma once

#include <QString>
#include <QStringList>

// The sandbox that programs of runs start in: they see the user's files as any program of the user would,
// but not the application's settings and data folders, nor the user's runtime folder and session bus (where
// the keyring answers); their processes live in a process-id namespace of their own, so that all of them end
// when the run's program ends or is killed.
namespace RunSandbox {

// True when the sandbox can start on this system (its program is installed and the system lets it create
// the namespaces it needs). Found out once, by starting a trivial program in it.
bool isAvailable();

// The program and arguments that run `command` (a program followed by its arguments) inside the sandbox.
QStringList wrap(const QStringList &command, const QString &workingDirectory);

} // namespace RunSandbox
