#pragma once

#include <QString>

// The signals that ask a program to end (SIGTERM at logout or shutdown, SIGINT from a terminal's Ctrl+C,
// SIGHUP when its terminal goes away) end the application the ordinary way instead of killing it: the
// event loop returns, `aboutToQuit` is emitted, and whatever is still being saved reaches the disk.
namespace TerminationSignals {

// From now on each of those signals makes the running application quit with status 0. Needs the
// application object; call once per process, before its event loop starts. False with `error` set when the
// signals cannot be caught (they then end the process as before).
bool quitApplicationOnTermination(QString &error);

} // namespace TerminationSignals
