/*
 * Creates and checks folders that only the current user can enter. folder() first gets the base
 * folder from base() and then puts the child through the same ensurePrivateFolder() check, so the
 * parent is verified before anything is made in it. An empty path tells the caller of a failure,
 * whose reason is already in the error string.
 */
#include "platform/PrivateTempFolder.h"

#include "platform/TempLocation.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(const QString &path)
{
    // Reads errno, so call it straight after the system call that failed.
    return path + ": " + QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

bool PrivateTempFolder::ensurePrivateFolder(const QString &path, QString &error)
{
    const QByteArray native = QFile::encodeName(path);
    // Creating first and accepting EEXIST leaves no gap between a test for existence and the
    // creation; whatever was already there must pass the checks below.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        error = systemError(path);
        return false;
    }
    struct stat info {};
    // lstat looks at a link itself, not its target, so a link fails the folder test that follows.
    if (::lstat(native.constData(), &info) != 0) {
        error = systemError(path);
        return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) {
        error = path + ": exists but is not a folder of this user";
        return false;
    }
    // Tests the group and other bits: 0755 & 077 is 055, so the mode is reset, while 0700 gives 0
    // and is left alone.
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0) {
        error = systemError(path);
        return false;
    }
    return true;
}

QString PrivateTempFolder::base(QString &error)
{
    const QString path = TempLocation::path() + "/ovri-" + QString::number(::getuid());
    return ensurePrivateFolder(path, error) ? path : QString();
}

QString PrivateTempFolder::folder(const QString &name, QString &error)
{
    const QString parent = base(error);
    if (parent.isEmpty())
        return {};
    const QString path = parent + '/' + name;
    return ensurePrivateFolder(path, error) ? path : QString();
}
