#include "platform/RunSandbox.h"

#include "platform/AppPaths.h"
#include "platform/FolderHandle.h"
#include "platform/PrivateTempFolder.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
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

// Socket files of the session bus that live outside the runtime folder (a bus started for one session). A bus
// on an abstract socket has no file to cover; desktops put the session bus in the runtime folder.
QStringList sessionBusSockets()
{
    QStringList sockets;
    static const QRegularExpression pathAddress(QStringLiteral("(?:^|;)unix:(?:[^;]*,)?path=([^,;]+)"));
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    for (auto match = pathAddress.globalMatch(address); match.hasNext();)
        sockets << QUrl::fromPercentEncoding(match.next().captured(1).toUtf8());
    return sockets;
}

// Arguments that cover `path` with an empty folder, or with the null device when it is not a folder.
QStringList hiding(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    if (info.isDir())
        return {QStringLiteral("--tmpfs"), path};
    return {QStringLiteral("--ro-bind"), QStringLiteral("/dev/null"), path};
}

// The sandbox's arguments up to the run's own folder.
QStringList sandboxArguments()
{
    QStringList arguments{// the whole file system as the user sees it, with a process list of the run's own
                          "--bind", "/", "/", "--dev-bind", "/dev", "/dev", "--proc", "/proc", "--unshare-pid",
                          // a user namespace and no capability in it, also when the application runs as root:
                          // nothing inside can mount or unmount what hides the application's folders
                          "--unshare-user", "--cap-drop", "ALL",
                          // no way back into the application's terminal, and nothing outlives the application
                          "--new-session", "--die-with-parent"};
    // The application's own folders under every name it has had, the keyring's channels and the folders of
    // other runs and previews. Their base is made when missing, so that one made later cannot show through.
    QString baseError;
    const QStringList hidden = AppPaths::ownFolders() + QStringList{runtimeFolder(), PrivateTempFolder::base(baseError)}
                               + sessionBusSockets();
    for (const QString &path : hidden)
        arguments << hiding(path);
    return arguments;
}

} // namespace

bool RunSandbox::isAvailable()
{
    // Only the sandbox itself is tried here: a temporary folder that cannot be made is told by the run that
    // needs it, with its own cause.
    static const bool available = [] {
        if (!QFileInfo(sandboxProgram).isExecutable())
            return false;
        QProcess process;
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.setProgram(sandboxProgram);
        process.setArguments(sandboxArguments() + QStringList{"--chdir", "/", "--", "/bin/true"});
        process.start();
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }();
    return available;
}

void RunSandbox::prepare(QProcess &process, const QStringList &command, int folder, const QString &folderPath)
{
    // The run's own folder comes back into reach, as the folder that was opened: whatever has been put at its
    // path since is not looked at.
    process.setProgram(sandboxProgram);
    process.setArguments(sandboxArguments() + QStringList{"--bind-fd", QString::number(folder), folderPath, "--chdir",
                                                          folderPath, "--"} + command);
    FolderHandle::inheritBy(process, folder);
}
