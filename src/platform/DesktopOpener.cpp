/*
 * Hands files and applications to the desktop through the gio command line tool, waiting for it to
 * finish and turning its exit into an outcome.
 */
#include "platform/DesktopOpener.h"

#include <QProcess>

namespace {

// The desktop answers at once; longer means it hangs, and the caller learns that instead of waiting on.
constexpr int answerLimitMs = 30'000;

DesktopOpener::Outcome runGio(const QStringList &arguments)
{
    QProcess gio;
    // Error text arrives with the normal output, so a failure can carry it.
    gio.setProcessChannelMode(QProcess::MergedChannels);
    gio.setStandardInputFile(QProcess::nullDevice());
    gio.start(QStringLiteral("gio"), arguments);
    if (!gio.waitForStarted(answerLimitMs))
        return {false, gio.errorString()};
    if (!gio.waitForFinished(answerLimitMs)) {
        gio.kill();
        // The killed process is reaped before its QProcess object goes away.
        gio.waitForFinished();
        return {false, QStringLiteral("the desktop did not answer in time")};
    }
    const QString output = QString::fromUtf8(gio.readAll()).trimmed();
    if (gio.exitStatus() != QProcess::NormalExit || gio.exitCode() != 0)
        return {false, output};
    return {true, {}};
}

} // namespace

DesktopOpener::Outcome DesktopOpener::open(const QString &target)
{
    // After -- a target that starts with a dash is not read as an option.
    return runGio({QStringLiteral("open"), QStringLiteral("--"), target});
}

DesktopOpener::Outcome DesktopOpener::launch(const QString &entryFile)
{
    return runGio({QStringLiteral("launch"), QStringLiteral("--"), entryFile});
}
