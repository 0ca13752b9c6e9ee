#include "platform/FolderHandle.h"

#include <QFile>
#include <QProcess>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Adds `step` to what the child of `process` does between fork and exec, after what is set up already.
template<typename Step>
void addChildStep(QProcess &process, Step step)
{
    const std::function<void()> earlier = process.childProcessModifier();
    process.setChildProcessModifier([earlier, step] {
        if (earlier)
            earlier();
        step();
    });
}

} // namespace

Descriptor FolderHandle::open(const QString &path, QString &error)
{
    const QByteArray native = QFile::encodeName(path);
    Descriptor folder(::open(native.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.isOpen())
        return folder;
    const int reason = errno;
    struct stat info {};
    if (::lstat(native.constData(), &info) == 0 && S_ISLNK(info.st_mode))
        error = "“" + path + "” has been replaced by a link, which is never followed.";
    else
        error = "“" + path + "”: " + QString::fromLocal8Bit(std::strerror(reason));
    return Descriptor();
}

QString FolderHandle::currentPath(int folder)
{
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(folder);
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link.constData(), target, sizeof target);
    if (length <= 0 || length == ssize_t(sizeof target) || target[0] != '/')
        return {};
    const QString path = QFile::decodeName(QByteArray(target, length));
    return path.endsWith(QLatin1String(" (deleted)")) ? QString() : path;
}

void FolderHandle::inheritBy(QProcess &process, int folder)
{
    // Runs in the child between fork and exec: only async-signal-safe calls belong here.
    addChildStep(process, [folder] { ::fcntl(folder, F_SETFD, 0); });
}

void FolderHandle::startIn(QProcess &process, int folder)
{
    // As above. A program that cannot enter its folder does not start anywhere else (126: cannot run).
    addChildStep(process, [folder] {
        if (::fchdir(folder) != 0)
            ::_exit(126);
    });
}
