#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Where interpreters and other helper programs are looked for: the inherited search path followed by the
// folders where package managers usually install them.
namespace SearchPath {

// The inherited PATH ("/usr/bin:/bin" when there is none) followed by ":/opt/homebrew/bin:/usr/local/bin".
QString extended();

// What a program of a run gets from the application's environment: the basics that programs expect (home,
// user, language and locale, terminal type, time zone, temporary and display settings, proxies) with PATH
// replaced by extended(). Nothing else passes: not the session bus address, not the runtime folder, not the
// application's own settings.
QProcessEnvironment runEnvironment();

// The application's own environment whole, with PATH replaced by extended(): what a command the user
// confirmed gets, as it would in a terminal of the desktop session.
QProcessEnvironment sessionEnvironment();

} // namespace SearchPath
