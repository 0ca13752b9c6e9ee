#include "platform/RunSandbox.h"

#include "platform/AppPaths.h"
#include "platform/FolderHandle.h"
#include "platform/PrivateTempFolder.h"

#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <unistd.h>

namespace {

// The system's own sandbox program, never one found on the search path: a program of the user's planted in a
// folder named there earlier would run everything unconfined.
const QString sandboxProgram = QStringLiteral("/usr/bin/bwrap");

// The user's runtime folder: the session bus, the keyring's sockets and the desktop's other private channels.
QString runtimeFolder()
{
    const QString named = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return named.isEmpty() ? "/run/user/" + QString::number(::getuid()) : named;
}

// The addresses the session bus is reached at, each "transport:key=value,…", in the order they are tried.
QStringList sessionBusAddresses()
{
    return qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// The socket file of a bus address on a path ("unix:path=…"); empty for any other form.
QString socketFile(const QString &address)
{
    if (!address.startsWith(QLatin1String("unix:")))
        return {};
    for (const QString &pair : address.mid(5).split(QLatin1Char(','))) {
        if (pair.startsWith(QLatin1String("path=")))
            return QUrl::fromPercentEncoding(pair.mid(5).toUtf8());
    }
    return {};
}

// An abstract socket or a network port has no file to cover; it lives in a network namespace, so a run that
// has a network of its own reaches none of them (and nothing but its own loopback).
bool busNeedsOwnNetwork()
{
    const QStringList addresses = sessionBusAddresses();
    return std::any_of(addresses.begin(), addresses.end(),
                       [](const QString &address) { return socketFile(address).isEmpty(); });
}

// Arguments that cover what is at `path` (a folder with an empty one, anything else with the null device)
// where it really is: the sandbox mounts on the path inside its own root, where a link that names its target
// from the root leads nowhere. The path named, and any other way there, leads inside to what is covered, as
// the whole file system is there as it is. Nothing when nothing is at `path`.
QStringList hiding(const QString &path)
{
    const QFileInfo info(path);
    const QString real = info.canonicalFilePath();
    if (real.isEmpty())
        return {};
    if (info.isDir())
        return {QStringLiteral("--tmpfs"), real};
    return {QStringLiteral("--ro-bind"), QStringLiteral("/dev/null"), real};
}

// The namespaces of every run: the whole file system as the user sees it, with a process list of the run's own.
QStringList namespaceArguments()
{
    return {"--bind", "/", "/", "--dev-bind", "/dev", "/dev", "--proc", "/proc", "--unshare-pid",
            // a user namespace and no capability in it, also when the application runs as root: nothing inside
            // can mount or unmount what hides the application's folders
            "--unshare-user", "--cap-drop", "ALL",
            // no way back into the application's terminal, and nothing outlives the application
            "--new-session", "--die-with-parent"};
}

// What hides the application's own folders under every name it has had, the keyring's channels and the
// folders of other runs and previews. Their base is made when missing, so that one made later cannot show
// through. Every one covers a whole folder or file, so they may come in any order.
QStringList wallArguments()
{
    QStringList arguments;
    if (busNeedsOwnNetwork())
        arguments << QStringLiteral("--unshare-net");
    QString baseError;
    QStringList hidden = AppPaths::ownFolders() + QStringList{runtimeFolder(), PrivateTempFolder::base(baseError)};
    for (const QString &address : sessionBusAddresses())
        hidden << socketFile(address);
    for (const QString &path : hidden) {
        if (!path.isEmpty())
            arguments << hiding(path);
    }
    return arguments;
}

// Starts the sandbox program with `arguments` and a trivial program inside, handing it `folder` when one is
// given; empty when it ran, else why not (what the sandbox program said, or that it did not finish).
QString trialRun(const QStringList &arguments, int folder = -1)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    if (folder >= 0)
        FolderHandle::inheritBy(process, folder);
    process.setProgram(sandboxProgram);
    process.setArguments(arguments + QStringList{"--", "/bin/true"});
    process.start();
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("bubblewrap did not finish starting");
    }
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return {};
    const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed().section('\n', 0, 0);
    return said.isEmpty() ? "bubblewrap ended with code " + QString::number(process.exitCode()) : said;
}

} // namespace

bool RunSandbox::isAvailable()
{
    // Only the sandbox itself is tried here: a wall that cannot be built is told by the run that needs it, as
    // is a temporary folder that cannot be made, each with its own cause.
    static const bool available = QFileInfo(sandboxProgram).isExecutable() &&
                                  trialRun(namespaceArguments() + QStringList{"--chdir", "/"}).isEmpty();
    return available;
}

bool RunSandbox::prepare(QProcess &process, const QStringList &command, int folder, QString &error)
{
    // The run's own folder comes back into reach, as the folder that was opened and where it really is:
    // whatever has been put at its path since is not looked at.
    const QString folderPath = FolderHandle::currentPath(folder);
    if (folderPath.isEmpty()) {
        error = QStringLiteral("its folder has been removed");
        return false;
    }
    const QStringList arguments = namespaceArguments() + wallArguments() +
                                  QStringList{"--bind-fd", QString::number(folder), folderPath, "--chdir", folderPath};
    // A run never starts outside its walls: what the sandbox cannot build keeps it from starting at all.
    if (const QString failure = trialRun(arguments, folder); !failure.isEmpty()) {
        error = "its sandbox, which keeps the keyring and Ovri's settings and data out of reach, cannot be built "
                "here (" + failure + ")";
        return false;
    }
    process.setProgram(sandboxProgram);
    process.setArguments(arguments + QStringList{"--"} + command);
    FolderHandle::inheritBy(process, folder);
    return true;
}
