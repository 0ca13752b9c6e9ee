#pragma once

#include <QStringList>

// The programs this user is running.
namespace RunningPrograms {

// Asks every process of this user that runs `command` (an absolute program and the arguments it starts
// with; a script counts when its interpreter runs it) to quit, the way the desktop asks programs to end at
// logout. This application itself is never asked. Returns how many processes were asked.
int askToQuit(const QStringList &command);

} // namespace RunningPrograms
