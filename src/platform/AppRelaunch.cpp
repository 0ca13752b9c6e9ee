/*
 * Keeps one program path for the whole process; a later request replaces it, and starting takes it
 * out, so a second start does nothing.
 */
#include "platform/AppRelaunch.h"

#include <QProcess>

namespace {

QString &requestedProgram()
{
    static QString program;
    return program;
}

} // namespace

void AppRelaunch::requestAfterExit(const QString &program)
{
    requestedProgram() = program;
}

void AppRelaunch::startIfRequested()
{
    const QString program = std::exchange(requestedProgram(), QString());
    if (!program.isEmpty())
        QProcess::startDetached(program, {});
}
