#pragma once

#include <QtGlobal>
#include <unistd.h>

// The web engine's sandbox of its page processes, which the engine refuses to start for the root user: it
// then ends the whole program as the first web view opens.
namespace WebEngineSandbox {

// For root, the engine is told to run without its sandbox (QTWEBENGINE_DISABLE_SANDBOX, as its
// documentation describes for that case), unless that variable was set already; for any other user nothing
// changes. Called before the engine is first loaded.
inline void allowEngineToStart()
{
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace WebEngineSandbox
