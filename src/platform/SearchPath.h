#pragma once

#include <QProcessEnvironment>
#include <QString>

// Where interpreters and other helper programs are looked for: the inherited search path followed by the
// folders where package managers usually install them.
namespace SearchPath {

// The inherited PATH ("/usr/bin:/bin" when there is none) followed by ":/opt/homebrew/bin:/usr/local/bin".
QString extended();

// The application's own environment with PATH replaced by extended().
QProcessEnvironment environment();

} // namespace SearchPath
