#pragma once

#include <QString>

// Starting the application again once this process has ended, so the new process finds no running
// instance to hand over to.
namespace AppRelaunch {

// Remembers `program` to be started by startIfRequested().
void requestAfterExit(const QString &program);

// Starts the remembered program, detached, with no arguments; called last, after the running instance has
// let go of its claim. Nothing when no relaunch was asked for or the program cannot be started.
void startIfRequested();

} // namespace AppRelaunch
